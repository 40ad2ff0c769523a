#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Text.h"

// A countdown label with no end of its own: below zero it keeps counting and shows negative
// readings.
class progresstime : public engine::Component {
public:
    engine::Ref<engine::Text> timer;
    engine::Array<float> levelTime; // [0] is the start value in seconds
    int timme = 0;                  // non-zero holds the count

    static void Describe(engine::Schema<progresstime>& s);

    void Start() override;
    void Update() override;

    void UpdateLevelTimer(float totalSeconds);

private:
    float totalTime = 0;
};
