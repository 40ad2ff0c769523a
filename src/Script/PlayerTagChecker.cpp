/*
 * Fills p once, in Start, with the result of a tag search; objects tagged later are not added.
 */
#include "Script/PlayerTagChecker.h"

#include "platform/core/Log.h"

#include <string>

using namespace engine;

void PlayerTagChecker::Describe(Schema<PlayerTagChecker>& s) {
    s.Field("p", &PlayerTagChecker::p);
}

void PlayerTagChecker::Start() {
    const std::vector<GameObject*> found = GameObject::FindGameObjectsWithTag("Player");
    Debug::Log("Number of objects with tag 'Player': " + std::to_string(found.size()));
    // Entries already in p would otherwise stay in front of the found ones.
    p.clear();
    for (GameObject* player : found) {
        Debug::Log("Player found: " + player->name);
        p.push_back(player);
    }
}
