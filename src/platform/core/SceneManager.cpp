#include "platform/core/SceneManager.h"

#include "platform/core/ContentPaths.h"
#include "platform/core/FileText.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/ScenePlan.h"
#include "platform/core/internal/Destruction.h"
#include "platform/core/internal/Lifecycle.h"
#include "platform/core/internal/ObjectTable.h"

#include <map>
#include <memory>

namespace engine {

namespace {

// The map holds bare pointers: clearing it deletes no object.
std::map<std::string, GameObject*>& SharedTemplates() {
    static std::map<std::string, GameObject*> templates;
    return templates;
}

// Assets of loaded scenes, by scene handle.
std::map<int, std::vector<std::unique_ptr<Asset>>>& SceneAssets() {
    // The map owns the assets, so erasing a handle's entry deletes that scene's assets.
    static std::map<int, std::vector<std::unique_ptr<Asset>>> assets;
    return assets;
}

// Why the file cannot be read; "" once `out` holds it.
std::string ReadFile(const std::filesystem::path& path, std::string& out) {
    switch (ReadFileText(path, out)) {
    case FileReadResult::Read:
        return "";
    case FileReadResult::Folder:
        return std::string(kFolderNotFile);
    default:
        return "cannot be read";
    }
}

// Scene and template files as parsed, by label, with the text they were parsed from, and the plan
// of the text's first build without error. Pure functions of the text (and the registered types),
// so they outlive resets; a file rewritten with other text is parsed and checked anew.
struct ParsedText {
    std::string text;
    Json doc;
    std::shared_ptr<const SceneLoader::Plan> plan;
};

std::map<std::string, ParsedText>& ParsedTexts() {
    // Never destroyed: a plan's values are objects, whose table may be gone at exit.
    static auto* parsed = new std::map<std::string, ParsedText>;
    return *parsed;
}

// The text parsed, or null with the reason in `diagnostics`.
ParsedText* ParseOnce(const std::string& text, const std::string& label,
                      std::vector<std::string>& diagnostics) {
    auto& parsed = ParsedTexts();
    if (auto it = parsed.find(label); it != parsed.end() && it->second.text == text)
        return &it->second;
    Json doc = SceneLoader::Parse(text, label, diagnostics);
    if (!diagnostics.empty())
        return nullptr;
    ParsedText& entry = parsed[label];
    entry = {text, std::move(doc), nullptr};
    return &entry;
}

// The text's plan, while it still describes the registered types.
const SceneLoader::Plan* UsablePlan(const ParsedText& parsed) {
    return parsed.plan && SceneLoader::IsCurrent(*parsed.plan) ? parsed.plan.get() : nullptr;
}

// The build of a parsed text: from its plan when it has one, else checked (and planned when
// it has no error). A shared template asked for by a plan that could not be built answers the
// checked build's first question for it, so that its problems are logged as often as ever.
SceneLoader::Built BuildParsed(ParsedText& parsed, const std::string& label, int handle) {
    std::multimap<std::string, GameObject*> answered;
    SceneLoader::Built built;
    if (const SceneLoader::Plan* plan = UsablePlan(parsed)) {
        auto ask = [&answered](const std::string& name) {
            return answered.emplace(name, SceneManager::SharedTemplate(name))->second;
        };
        if (SceneLoader::BuildFromPlan(*plan, handle, ask, built))
            return built;
    }
    auto ask = [&answered](const std::string& name) {
        if (auto it = answered.find(name); it != answered.end()) {
            GameObject* t = it->second;
            answered.erase(it);
            return t;
        }
        return SceneManager::SharedTemplate(name);
    };
    built = SceneLoader::Build(parsed.doc, label, handle, ask);
    if (built.ok())
        parsed.plan = SceneLoader::Compile(parsed.doc, built, SharedTemplates());
    return built;
}

// A template file's tree, from its plan when it has one.
SceneLoader::Built BuildTemplateText(const std::string& text, const std::string& label) {
    SceneLoader::Built built;
    ParsedText* parsed = ParseOnce(text, label, built.diagnostics);
    if (!parsed)
        return built;
    if (const SceneLoader::Plan* plan = UsablePlan(*parsed);
        plan && SceneLoader::BuildFromPlan(*plan, 0, nullptr, built))
        return built;
    built = SceneLoader::BuildTemplate(parsed->doc, label);
    if (built.ok() && !built.templates.empty())
        parsed->plan = SceneLoader::CompileTemplate(parsed->doc, built);
    return built;
}

} // namespace

void SceneLoading::SetContentRoot(std::filesystem::path root) {
    SceneManager::contentRoot_ = std::move(root);
    SceneManager::buildList_.clear();
    std::string text;
    auto file = ContentPaths::BuildList(SceneManager::contentRoot_);
    if (auto problem = ReadFile(file, text); !problem.empty()) {
        Debug::LogError("Build list \"" + file.string() + "\" " + problem);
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

// The name is not checked here; a missing file shows up only when the load runs.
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
    if (auto problem = ReadFile(path, text); !problem.empty()) {
        Debug::LogError("Scene \"" + name + "\" cannot be loaded: \"" + path.string() + "\" " +
                        problem);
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
    std::vector<std::string> parseErrors;
    ParsedText* parsed = ParseOnce(text, label, parseErrors);
    if (!parsed)
        return parseErrors;
    SceneLoader::Built built = BuildParsed(*parsed, label, handle);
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
    if (auto problem = ReadFile(path, text); !problem.empty())
        return {path.string() + ": " + problem};
    std::vector<std::string> parseErrors;
    const ParsedText* parsed = ParseOnce(text, path.string(), parseErrors);
    if (!parsed)
        return parseErrors;
    SceneLoader::Built built = SceneLoader::Build(parsed->doc, path.string(), -1, SharedTemplate);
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
    auto path = ContentPaths::Template(contentRoot_, name);
    if (!ReadFile(path, text).empty())
        return nullptr;
    SceneLoader::Built built = BuildTemplateText(text, path.string());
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
