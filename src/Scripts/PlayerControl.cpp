/*
 * Turns swipes into straight drives for one car. The three gesture handlers act in turn: the start
 * marks the car under the pointer in LerpStart, the movement sets dir, and the end sets Swipe if
 * both are present. FixedUpdate then moves the car while Swipe holds, probing ahead before each
 * step. A hit on a car or obstacle goes through Reset, which clears all three values, plays the
 * shared crash sound and shakes the camera held by GameManager.
 */
#include "Scripts/PlayerControl.h"

#include "Scripts/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {

// Measured from the car's position, not its front. At speed 10 and a fixed step of 0.02 seconds a
// car moves 0.2 units, so the ray looks several steps ahead; much higher speeds need a longer ray.
constexpr float kHitRayLength = 1.0f;
constexpr float kShakeSeconds = 0.15f;

Animator& CameraShake() {
    Animator* shake = GameManager::instance->Cam->GetComponent<Animator>();
    if (!shake)
        throw NullReferenceError("the camera object " + GameManager::instance->Cam->Path() +
                                 " has no Animator");
    return *shake;
}

} // namespace

Ref<AudioSource> CrashSoundSource() {
    GameObject* holder = GameObject::Find("AudioManager2");
    if (!holder)
        throw NullReferenceError("no object named AudioManager2");
    return holder->GetComponent<AudioSource>();
}

void PlayerControl::Describe(Schema<PlayerControl>& s) {
    s.Field("Horizontal", &PlayerControl::Horizontal);
    s.Field("right", &PlayerControl::right);
    s.Field("up", &PlayerControl::up);
    s.Field("speed", &PlayerControl::speed);
    s.Field("dir", &PlayerControl::dir);
    s.Field("audioSource", &PlayerControl::audioSource);
    s.Field("audioSource2", &PlayerControl::audioSource2);
    s.Field("Swipe", &PlayerControl::Swipe);
    s.Field("LerpStart", &PlayerControl::LerpStart);
    s.Field("blockedByPlayer", &PlayerControl::blockedByPlayer);
    s.Op("CheckForHit", &PlayerControl::CheckForHit);
    s.Op("Reset", &PlayerControl::Reset);
    s.Op("DElayAnim", &PlayerControl::DElayAnim);
}

// Clearing the flags keeps a re-enabled car from resuming an old drive. The handlers capture this,
// so OnDisable has to remove each one, using the same event and name as here.
void PlayerControl::OnEnable() {
    Swipe = false;
    LerpStart = false;
    SwipeGestures::Subscribe(GestureEvent::SwipeStart, *this, "On_SwipeStart",
                             [this](const Gesture& g) { On_SwipeStart(g); });
    SwipeGestures::Subscribe(GestureEvent::Swipe, *this, "On_Swipe",
                             [this](const Gesture& g) { On_Swipe(g); });
    SwipeGestures::Subscribe(GestureEvent::SwipeEnd, *this, "On_SwipeEnd",
                             [this](const Gesture& g) { On_SwipeEnd(g); });
}

void PlayerControl::OnDisable() {
    SwipeGestures::Unsubscribe(GestureEvent::SwipeStart, *this, "On_SwipeStart");
    SwipeGestures::Unsubscribe(GestureEvent::Swipe, *this, "On_Swipe");
    SwipeGestures::Unsubscribe(GestureEvent::SwipeEnd, *this, "On_SwipeEnd");
}

void PlayerControl::Start() {
    dir = 0;
    // Replaces whatever the scene assigned to the two audio fields.
    audioSource = GetComponent<AudioSource>();
    audioSource2 = CrashSoundSource();
}

void PlayerControl::On_SwipeStart(const Gesture&) {
    RaycastHit hit;
    Ray ray = Camera::main()->ScreenPointToRay(Input::mousePosition());
    // Each enabled car receives the gesture, so the ray decides which one is meant. The hit
    // collider must sit on this very object; one on a child object does not count.
    if (Physics::Raycast(ray, hit) && &hit.collider->gameObject() == &gameObject())
        LerpStart = true;
}

// The flags say which swipe means forward. With Horizontal set and right clear, a left swipe gives
// +1, a right swipe -1, and up or down 0.
int PlayerControl::SenseOf(SwipeDirection swipe) const {
    if (Horizontal) {
        const int toRight = right ? 1 : -1;
        if (swipe == SwipeDirection::Right)
            return toRight;
        if (swipe == SwipeDirection::Left)
            return -toRight;
        return 0;
    }
    const int toTop = up ? 1 : -1;
    if (swipe == SwipeDirection::Up)
        return toTop;
    if (swipe == SwipeDirection::Down)
        return -toTop;
    return 0;
}

void PlayerControl::On_Swipe(const Gesture& gesture) {
    // A reading across the axis leaves dir alone, so a wobble in mid-swipe does not cancel the
    // sense already found.
    if (int sense = SenseOf(gesture.swipe); sense != 0)
        dir = sense;
}

void PlayerControl::On_SwipeEnd(const Gesture&) {
    if (LerpStart && dir != 0) {
        Swipe = true;
        audioSource->Play();
        GameManager* manager = GameManager::instance.get();
        if (manager && manager->startTutorialPanel->activeSelf())
            manager->startTutorialPanel->SetActive(false);
        return;
    }
    // Cars that were not picked also took a sense from On_Swipe; it is dropped here so that it
    // cannot count toward a later swipe.
    dir = 0;
    LerpStart = false;
}

void PlayerControl::FixedUpdate() {
    // Being blocked only pauses the car: Swipe and dir stay set, and the drive goes on once the
    // contact ends.
    if (!Swipe || blockedByPlayer)
        return;
    // Has to precede the move: on a crash Reset sets dir to 0, so the step below adds nothing and
    // the car stays where it is.
    CheckForHit();
    Transform& t = transform();
    t.SetPosition(t.position() +
                  t.forward() * (speed * static_cast<float>(dir) * Time::fixedDeltaTime));
}

void PlayerControl::CheckForHit() {
    const Transform& t = transform();
    // Looks the way the car travels, so dir must be 1 or -1 here; other values would probe
    // backward.
    const Vector3 axis = dir == 1 ? t.forward() : t.forward() * -1.0f;
    RaycastHit hit;
    if (!Physics::Raycast(t.position(), axis, hit, kHitRayLength))
        return;
    GameObject& other = hit.gameObject();
    if (other.CompareTag("Player") || other.CompareTag("Obstacle"))
        Reset();
}

// Leaves the car in place and ready for a new swipe. The shake is the camera's Animator being
// enabled, and DElayAnim disables it again after 0.15 seconds.
void PlayerControl::Reset() {
    Swipe = false;
    LerpStart = false;
    dir = 0;
    audioSource2->Play();
    audioSource->Stop();
    StartCoroutine(DElayAnim());
    CameraShake().SetEnabled(true);
}

Routine PlayerControl::DElayAnim() {
    co_await WaitForSeconds(kShakeSeconds);
    CameraShake().SetEnabled(false);
}

void PlayerControl::OnCollisionEnter(Collision& collision) {
    if (collision.gameObject().CompareTag("Player"))
        blockedByPlayer = true;
}

void PlayerControl::OnCollisionExit(Collision& collision) {
    if (collision.gameObject().CompareTag("Player"))
        blockedByPlayer = false;
}

// Mirrors the collision handlers, so contact between cars blocks whether their colliders are solid
// or triggers.
void PlayerControl::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player"))
        blockedByPlayer = true;
}

void PlayerControl::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player"))
        blockedByPlayer = false;
}
