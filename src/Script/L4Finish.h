#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// The race's finish line: the first car across it decides the race. The player's car first
// plays the win sequence up to the level-complete panel; an AI car first, the lose sequence up
// to the level-failed panel. Every car arriving while the line is open is slowed at once and
// has its engine stopped 3 s later.
class L4Finish : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;

    Object confettiRacing;
    Object rcccanvass;
    Object rcccam;
    Object L4FinishAnim;
    Object win;
    Object lose;
    Object inst;

    static void Describe(engine::Schema<L4Finish>& s);

    // Each arrival is a routine of its own.
    void OnTriggerEnter(engine::Collider& other) override;

    [[nodiscard]] int aiArrivals() const { return L4; }

private:
    engine::Routine Arrival(Object car);
    engine::Routine L4FinsihDelay();
    void CloseLine();

    int L4 = 0;
};
