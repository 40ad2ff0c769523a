/*
 * Hands the chain on when a collider tagged CarPlayer enters, deactivating its own object last,
 * once the next checkpoint, confetti and sound are started.
 */
#include "Script/NextCP.h"

#include "platform/physics/Collider.h"

using namespace engine;

void NextCP::Describe(Schema<NextCP>& s) {
    s.Field("nextCp", &NextCP::nextCp);
    s.Field("confetti", &NextCP::confetti);
    s.Field("cpSound", &NextCP::cpSound);
}

void NextCP::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("CarPlayer"))
        return;
    nextCp->SetActive(true);
    confetti->SetActive(true);
    cpSound->Play();
    gameObject().SetActive(false);
}
