#pragma once

#include "Script/TimelineTimeScale.h"

// Fast motion at a point of a cut-scene, for 4.5 scaled seconds; the scene sets the factor.
class FastTimeline : public TimelineTimeScale {
public:
    FastTimeline() : TimelineTimeScale(0, 4.5) {}

    static void Describe(engine::Schema<FastTimeline>& s) { s.Inherit<TimelineTimeScale>(); }
};
