/*
 * Sends trigger enter and stay as true and exit as false through one helper, which ignores
 * colliders not tagged Player.
 */
#include "Scripts/NewMonoBehaviourScript.h"

#include "platform/physics/Collider.h"

using namespace engine;

void NewMonoBehaviourScript::Describe(Schema<NewMonoBehaviourScript>& s) {
    s.Field("animator", &NewMonoBehaviourScript::animator);
}

void NewMonoBehaviourScript::SetOpen(const Collider& other, bool open) {
    if (other.CompareTag("Player"))
        animator->SetBool("Open", open);
}

void NewMonoBehaviourScript::OnTriggerEnter(Collider& other) {
    SetOpen(other, true);
}

void NewMonoBehaviourScript::OnTriggerStay(Collider& other) {
    // Repeats the write, so when one of two cars leaves, the one still inside sets Open again.
    SetOpen(other, true);
}

void NewMonoBehaviourScript::OnTriggerExit(Collider& other) {
    SetOpen(other, false);
}
