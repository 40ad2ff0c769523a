#pragma once

// Engine side: the runtime, the test harness, the benchmarks and the game tool drive scene
// loading through this. Game components request loads through SceneManager only.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct SceneLoading {
    // Reads the build list (build.json) of a content folder and loads scenes from it.
    static void SetContentRoot(std::filesystem::path root);
    // Replaces the active scene now. Returns false (and logs every problem) when the scene is
    // refused; the current scene then stays.
    static bool LoadNow(const std::string& name);
    // Builds a scene from text as the active scene (tests); diagnostics returned, none = loaded.
    static std::vector<std::string> LoadFromText(const std::string& text, const std::string& name,
                                                 int buildIndex = -1);
    static void Reset();
};

} // namespace engine
