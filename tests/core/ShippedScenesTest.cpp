#include "CoreTestSupport.h"

#include <set>

namespace engine::core_test {
namespace {

class ShippedScenes : public CoreTest {};

// Picks up scenes as they are added: the build list and every file under content/scenes.
TEST_F(ShippedScenes, EverySceneLoadsWithoutADiagnostic) {
    const auto& build = SceneManager::BuildList();
    ASSERT_FALSE(build.empty());
    // A set keeps one copy of a repeated name, so a duplicate makes it smaller than the list.
    EXPECT_EQ(std::set<std::string>(build.begin(), build.end()).size(), build.size())
        << "a scene is listed twice in build.json";
    std::set<std::string> names(build.begin(), build.end());
    for (const auto& entry :
         std::filesystem::directory_iterator(SceneManager::ContentRoot() / "scenes"))
        if (entry.path().extension() == ".json")
            names.insert(entry.path().stem().string());

    for (const auto& name : names)
        EXPECT_THAT(SceneManager::Check(name), IsEmpty()) << "scene \"" << name << "\"";
    // Also fails on errors that were logged without being returned by Check.
    EXPECT_THAT(world.Messages(LogLevel::Error), IsEmpty());
}

} // namespace
} // namespace engine::core_test
