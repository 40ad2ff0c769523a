/*
 * Switches a colliding car from swipe control to path following by enabling one of its components
 * and disabling the other.
 */
#include "Scripts/Border.h"

#include "Scripts/PlayerControl.h"
#include "platform/core/Log.h"
#include "platform/nav/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

using namespace engine;

void Border::Describe(Schema<Border>&) {}

void Border::OnCollisionEnter(Collision& collision) {
    GameObject& other = collision.gameObject();
    if (!other.CompareTag("Player"))
        return;
    Debug::Log("WHAT!!!!!!!!!!!");
    PathFollower* follower = other.GetComponent<PathFollower>();
    if (!follower)
        throw NullReferenceError(other.Path() + " has no PathFollower");
    follower->SetEnabled(true);
    PlayerControl* car = other.GetComponent<PlayerControl>();
    if (!car)
        throw NullReferenceError(other.Path() + " has no PlayerControl");
    // With the component disabled, its OnDisable removes the swipe handlers, so later swipes no
    // longer reach this car.
    car->SetEnabled(false);
}
