#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/PlayableDirector.h"

namespace engine {

// Both run after the game's per-frame handlers, as the engine's animation update does.
constexpr int kAnimationOrder = 30000;

void RegisterAnimTypes() {
    Registry::Register<Animator>("Animator", kAnimationOrder);
    Registry::Register<PlayableDirector>("PlayableDirector", kAnimationOrder);
}

} // namespace engine
