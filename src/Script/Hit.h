#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

#include <string>

namespace engine {
class Minimap;
}

// The gameplay scene's holder of shared HUD objects, on-foot player objects and music tracks.
// It runs the opening of the level numbered 6 and picks, each frame, what the minimap follows.
class Hit : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;
    using List = engine::Array<Object>;

    static inline engine::Ref<Hit> instance;

    List Playerss;
    List tractor;
    List thirdperson;
    List music;
    List StartAnimData;
    List timelines;
    List insts;
    Object rcccam;
    Object rcccanvas;
    Object RccObj;
    Object L1Fade;
    Object tractorpoint;
    Object bgmMenu;
    Object bgmMenu2;
    Object bgmMenu1;
    Object minimapp;
    Object gunarrow;
    Object healthbar;

    static void Describe(engine::Schema<Hit>& s);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void L1Anim();
    engine::Routine PlayDelay();
    void Songs();
    void L1Bgm();
    void L3Bgm();
    void TruckBgm();
    void RaceBgm();
    void Links(std::string urls);
    void RewardAdd();
    void Showinter();

    // The minimap's target rule: the first active of Playerss 0 to 5 and 7, else item 6.
    static void MinimapTarget(engine::Minimap& minimap);

    [[nodiscard]] int songIndex() const { return songs; }

    static void ResetStatics() { instance = nullptr; }

private:
    // All of music off, first to last, then one entry on.
    void PlayOnly(int entry);

    int songs = 0;
};
