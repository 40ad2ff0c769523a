#pragma once

#include "platform/anim/PlayableDirector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// Watches a cut-scene timeline: once its time reaches slowmoTime, sets the global time scale to
// slowmoFactor and, a fixed number of scaled seconds later, back to 1. Once per life.
class TimelineTimeScale : public engine::Component {
public:
    engine::Ref<engine::PlayableDirector> playableDirector;
    float slowmoTime = 0;
    float slowmoFactor;

    static void Describe(engine::Schema<TimelineTimeScale>& s);

    void Update() override;

protected:
    TimelineTimeScale(float factor, double holdSeconds)
        : slowmoFactor(factor), holdSeconds_(holdSeconds) {}

private:
    engine::Routine Wait();

    bool chcek = false;
    double holdSeconds_;
};
