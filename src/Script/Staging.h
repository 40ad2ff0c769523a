#pragma once

// The staging steps the story-level scripts share: switching, placing and braking objects that
// the scene already holds. Each throws the engine's RuntimeError for an empty or dead reference
// or a missing component, which ends only the current handler.

#include "PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Require.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"

#include "Script/LevelsTT.h"

#include <string>

namespace staging {

using Object = engine::Ref<engine::GameObject>;
using List = engine::Array<Object>;

inline void Show(const Object& o) {
    o->SetActive(true);
}

inline void Hide(const Object& o) {
    o->SetActive(false);
}

// Every entry, first to last.
inline void ShowAll(List& list) {
    for (auto& o : list)
        Show(o);
}

inline void HideAll(List& list) {
    for (auto& o : list)
        Hide(o);
}

// a takes b's position, then its rotation.
inline void Place(const Object& a, const Object& b) {
    a->transform().SetPosition(b->transform().position());
    a->transform().SetRotation(b->transform().rotation());
}

// The linear damping of the object's rigid body.
inline void Damping(const Object& vehicle, float value) {
    engine::Require<engine::Rigidbody>(vehicle).drag = value;
}

// The active scene loaded again by its build index: the level restarts with the same number.
inline void ReloadActiveScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

// The completion flag of the level being played, stored as 1.
inline void StoreLevelKey() {
    engine::PlayerPrefs::SetInt(PrefKeys::LevelDone(LevelsTT::LevelNo), 1);
}

} // namespace staging
