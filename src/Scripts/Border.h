#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// A car-park border: a car that reaches it leaves swipe control and its path follower drives it
// out.
class Border : public engine::Component {
public:
    static void Describe(engine::Schema<Border>& s);

    void OnCollisionEnter(engine::Collision& collision) override;
};
