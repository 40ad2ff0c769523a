#pragma once

#include "Script/TimelineTimeScale.h"

// Slow motion at a point of a cut-scene: half speed by default, for 0.5 scaled seconds.
class Slowmo : public TimelineTimeScale {
public:
    Slowmo() : TimelineTimeScale(0.5f, 0.5) {}

    static void Describe(engine::Schema<Slowmo>& s) { s.Inherit<TimelineTimeScale>(); }
};
