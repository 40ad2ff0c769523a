/*
 * Start launches Run as a coroutine, so frames continue during the wait.
 */
#include "loadScene.h"

#include "platform/core/SceneManager.h"

using namespace engine;

void loadScene::Start() {
    StartCoroutine(Run());
}

Routine loadScene::Run() {
    co_await WaitForSeconds(3);
    SceneManager::LoadScene(1);
}
