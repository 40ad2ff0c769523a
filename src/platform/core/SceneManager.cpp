#include "platform/core/SceneManager.h"

#include "platform/core/ContentPaths.h"
#include "platform/core/Destruction.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTable.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneLoading.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace engine {

namespace {

std::map<std::string, GameObject*>& SharedTemplates() {
    static std::map<std::string, GameObject*> templates;
    return templates;
}

// Assets of loaded scenes, by scene handle.
std::map<int, std::vector<std::unique_ptr<Asset>>>& SceneAssets() {
    static std::map<int, std::vector<std::unique_ptr<Asset>>> assets;
    return assets;
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

} // namespace

void SceneLoading::SetContentRoot(std::filesystem::path root) {
    SceneManager::contentRoot_ = std::move(root);
    SceneManager::buildList_.clear();
    std::string text;
    auto file = ContentPaths::BuildList(SceneManager::contentRoot_);
    if (!ReadFile(file, text)) {
        Debug::LogError("Build list \"" + file.string() + "\" cannot be read");
        return;
    }
    std::vector<std::string> diagnostics;
    Json doc = SceneLoader::Parse(text, file.string(), diagnostics);
    for (auto& d : diagnostics)
        Debug::LogError(d);
    if (!diagnostics.empty() || !doc.is_object() || !doc.contains("scenes") ||
        !doc["scenes"].is_array()) {
        Debug::LogError("Build list \"" + file.string() +
                        "\" must be an object with a \"scenes\" array of names");
        return;
    }
    for (auto& s : doc["scenes"]) {
        if (!s.is_string()) {
            Debug::LogError("Build list \"" + file.string() + "\": " + ExcerptOf(s) +
                            " is not a scene name");
            SceneManager::buildList_.clear();
            return;
        }
        SceneManager::buildList_.push_back(s.get<std::string>());
    }
}

void SceneManager::LoadScene(const std::string& name) {
    pending_ = true;
    pendingName_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
        throw RuntimeError("Scene with build index " + std::to_string(buildIndex) +
                           " is not in the build list");
    LoadScene(buildList_[static_cast<std::size_t>(buildIndex)]);
}

void SceneManager::RunPendingLoad() {
    if (!pending_)
        return;
    pending_ = false;
    SceneLoading::LoadNow(pendingName_);
}

bool SceneLoading::LoadNow(const std::string& name) {
    std::string text;
    auto path = ContentPaths::Scene(SceneManager::contentRoot_, name);
    if (!ReadFile(path, text)) {
        Debug::LogError("Scene \"" + name + "\" cannot be loaded: \"" + path.string() +
                        "\" cannot be read");
        return false;
    }
    int index = -1;
    for (std::size_t i = 0; i < SceneManager::buildList_.size(); ++i)
        if (SceneManager::buildList_[i] == name) {
            index = static_cast<int>(i);
            break;
        }
    auto diagnostics = SceneManager::Replace(text, path.string(), name, index);
    for (auto& d : diagnostics)
        Debug::LogError(d);
    if (!diagnostics.empty())
        Debug::LogError("Scene \"" + name + "\" was not loaded");
    return diagnostics.empty();
}

std::vector<std::string> SceneLoading::LoadFromText(const std::string& text,
                                                    const std::string& name, int buildIndex) {
    return SceneManager::Replace(text, name, name, buildIndex);
}

std::vector<std::string> SceneManager::Replace(const std::string& text, const std::string& label,
                                               const std::string& name, int buildIndex) {
    int handle = ++nextHandle_;
    SceneLoader::Built built = SceneLoader::Build(text, label, handle, SharedTemplate);
    if (!built.ok()) {
        auto diagnostics = std::move(built.diagnostics);
        built.Discard();
        return diagnostics;
    }
    int old = active_.handle;
    if (old != 0) {
        Destruction::DestroyScene(old);
        SceneAssets().erase(old);
    }
    active_ = Scene{name, buildIndex, handle};
    ObjectTable::SetActiveSceneHandle(handle);
    SceneAssets()[handle] = std::move(built.assets);
    Lifecycle::Activate(built.roots);
    // A duplicate that destroyed itself in its creation handler never starts and is never found.
    Destruction::RunDeferredDestroys();
    return {};
}

std::vector<std::string> SceneManager::Check(const std::string& name) {
    std::string text;
    auto path = ContentPaths::Scene(contentRoot_, name);
    if (!ReadFile(path, text))
        return {path.string() + ": cannot be read"};
    SceneLoader::Built built = SceneLoader::Build(text, path.string(), -1, SharedTemplate);
    auto diagnostics = std::move(built.diagnostics);
    built.Discard();
    return diagnostics;
}

GameObject* SceneManager::SharedTemplate(const std::string& name) {
    auto& cache = SharedTemplates();
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    // Names are plain file names: no path may escape the templates folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
        return nullptr;
    std::string text;
    auto path = contentRoot_ / "templates" / (name + ".json");
    if (!ReadFile(path, text))
        return nullptr;
    SceneLoader::Built built = SceneLoader::BuildTemplate(text, path.string());
    if (!built.ok() || built.templates.empty()) {
        for (auto& d : built.diagnostics)
            Debug::LogError(d);
        built.Discard();
        return nullptr;
    }
    cache[name] = built.templates.front();
    return built.templates.front();
}

void SceneLoading::Reset() {
    SharedTemplates().clear();
    SceneAssets().clear();
    SceneManager::active_ = Scene{"", -1, 1};
    SceneManager::pending_ = false;
    SceneManager::pendingName_.clear();
}

} // namespace engine

namespace engine {

void SceneManager::SetContentRoot(std::filesystem::path root) {
    SceneLoading::SetContentRoot(std::move(root));
}

bool SceneManager::LoadNow(const std::string& name) {
    return SceneLoading::LoadNow(name);
}

} // namespace engine
