#include "GameRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/Frame.h"

int main() {
    RegisterAllTypes();
    engine::PrefsStore::OpenInMemory();
    engine::SceneManager::SetContentRoot(GAME_CONTENT_DIR);
    engine::SceneManager::LoadNow(engine::SceneManager::BuildList().at(0));
    for (int i = 0; i < 750; ++i)
        engine::RunFrame(20000);
    engine::ShutdownGame();
}
