#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
};

// Scenes by name and build index. A load is requested now and carried out at the end of the
// frame; the last request of a frame wins. What only the engine does (a load carried out at
// once, the content folder, the reset) is in SceneLoading.h, which game components never include.
class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    [[nodiscard]] static Scene GetActiveScene() { return active_; }
    [[nodiscard]] static int sceneCountInBuildSettings() {
        return static_cast<int>(buildList_.size());
    }

    [[nodiscard]] static const std::filesystem::path& ContentRoot() { return contentRoot_; }
    [[nodiscard]] static const std::vector<std::string>& BuildList() { return buildList_; }

    // Engine side (the frame).
    static void RunPendingLoad();
    // The scene a load requested this frame will build; null when none is requested.
    [[nodiscard]] static const std::string* PendingLoad() {
        return pending_ ? &pendingName_ : nullptr;
    }
    // A shared template from content/templates/<name>.json, built once.
    static GameObject* SharedTemplate(const std::string& name);
    // What a scene file gets wrong, without loading it.
    [[nodiscard]] static std::vector<std::string> Check(const std::string& name);

private:
    friend struct SceneLoading;
    static std::vector<std::string> Replace(const std::string& text, const std::string& label,
                                            const std::string& name, int buildIndex);
    static inline std::filesystem::path contentRoot_;
    static inline std::vector<std::string> buildList_;
    static inline Scene active_{"", -1, 1};
    static inline bool pending_ = false;
    static inline std::string pendingName_;
    static inline int nextHandle_ = 1;
};

} // namespace engine
