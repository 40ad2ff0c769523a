/*
 * Starts the configured transition when an object tagged Player enters the trigger; the call's
 * result is deliberately discarded.
 */
#include "Scripts/GateControl.h"

#include "platform/physics/Collider.h"
#include "platform/transition/ScreenTransition.h"

using namespace engine;

void GateControl::Describe(Schema<GateControl>& s) {
    s.Field("TransitionGameobject", &GateControl::TransitionGameobject);
}

void GateControl::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player"))
        (void)TransitionManager::TransitionIn(*TransitionGameobject);
}
