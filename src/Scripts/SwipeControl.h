#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// A diagnostic swipe classifier: follows the single touch on the screen and logs a swipe in
// one of four directions, or a tap.
class SwipeControl : public engine::Component {
public:
    static void Describe(engine::Schema<SwipeControl>& s);

    engine::Vector3 fp;
    engine::Vector3 lp;
    float dragDistance = 0;

    void Start() override;
    void Update() override;

private:
    [[nodiscard]] const char* Classify() const;
};
