/*
 * Stepping into a trigger reaches OnTriggerEnter, which compares the other object's tag and runs
 * one of three private handlers that show, hide and place the scene objects held here. Start
 * publishes the component through a static reference.
 */
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// The on-foot player of the story levels: stepping into a tagged trigger boards a vehicle.
class ChrPlayer : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;
    using List = engine::Array<Object>;

    static inline engine::Ref<ChrPlayer> instance;

    Object L3cP;
    Object RccObj;
    Object tractor;
    Object rcccam;
    Object rcccanvas;
    Object duumytruck;
    Object particle;
    Object particle0;
    Object L3Bacha;
    Object controller;
    Object l1Cp;
    Object duumyCarL6;
    Object fieldCp;
    Object fieldplayer;
    Object duumytractor;
    Object l1Pos;
    Object cultivator;
    Object l3finishpoint;
    List bmwCar;
    // The handlers read entries 0 to 3 of this list, and entries 0 and 1 of bmwCar.
    List insts;

    static void Describe(engine::Schema<ChrPlayer>& s);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void ResetStatics() { instance = nullptr; }

private:
    void Hitt();
    void field3(engine::GameObject& trigger);
    void HitRule();
};
