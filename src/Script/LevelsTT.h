#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// Level select. Button i becomes selectable once the story level i has stored its completion
// flag "levelLL<i>"; choosing a level hands it to the gameplay scene through LevelNo.
class LevelsTT : public engine::Component {
public:
    // The story level that the gameplay scene stages: process-wide, kept across scene loads,
    // never saved.
    static inline int LevelNo = 0;

    // Entry i is the lock over UnLockbtn[i]; it holds at least as many entries.
    engine::Array<engine::Ref<engine::GameObject>> Lockbtn;
    // The level buttons; each carries a Button.
    engine::Array<engine::Ref<engine::GameObject>> UnLockbtn;
    engine::Ref<engine::GameObject> LevelPanel;
    engine::Ref<engine::GameObject> LoadingPanel;

    static void Describe(engine::Schema<LevelsTT>& s);

    void Start() override;
    void UnlockLevels();
    void SelectLevel(int level);
    engine::Routine SceneDelay();

    // Back to the process-start value between test worlds.
    static void ResetStatics() { LevelNo = 0; }
};
