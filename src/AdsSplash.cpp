/*
 * Starts a coroutine by its registered name; it waits nine seconds, then loads the Splash scene.
 */
#include "AdsSplash.h"

#include "platform/core/SceneManager.h"

using namespace engine;

void AdsSplash::Describe(Schema<AdsSplash>& s) {
    s.Op("NextxDelay", &AdsSplash::NextxDelay);
}

void AdsSplash::Start() {
    StartCoroutine("NextxDelay");
}

Routine AdsSplash::NextxDelay() {
    co_await WaitForSeconds(9);
    SceneManager::LoadScene("Splash");
}
