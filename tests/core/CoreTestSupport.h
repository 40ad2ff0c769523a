/*
 * Gives the core tests a world to run in, components that record what happens to them, and a
 * throwaway content folder. Recorder and the Note functions append to the one list behind
 * Events(), and a test reads it through Take, which also empties it, so each expectation covers
 * only what happened since the previous one. CoreTest registers the component types before a test
 * loads a scene that names them.
 */
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Schema.h"
#include "platform/testing/World.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine::core_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the test components saw, in order.
inline std::vector<std::string>& Events() {
    // A static inside an inline function is a single object for the whole program, so notes from
    // every source file that includes this header land in the same list.
    static std::vector<std::string> events;
    return events;
}
inline void Note(std::string event) {
    Events().push_back(std::move(event));
}
// "<what>@<frame>": the frame in which something happened.
inline std::string At(const std::string& what, int frame) {
    // At("late", 2) gives "late@2".
    return what + "@" + std::to_string(frame);
}
inline void NoteFrame(const std::string& what) {
    Note(At(what, Time::frameCount));
}
// Events of one handler only, e.g. ".Start".
inline std::vector<std::string> Only(const std::vector<std::string>& events,
                                     const std::string& handler) {
    // Matches the end of the text and keeps the order. ".Update" picks "A.Update" but not
    // "A.LateUpdate", while "Update" without the dot picks both, and "A.FixedUpdate" too.
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.ends_with(handler))
            out.push_back(e);
    return out;
}

// Writes every lifecycle handler it receives as "<label>.<Handler>".
class Recorder : public Component {
public:
    static void Describe(Schema<Recorder>& s) {
        s.Field("label", &Recorder::label);
        s.Field("target", &Recorder::target);
        s.Field("targets", &Recorder::targets);
        s.Field("peer", &Recorder::peer);
        s.Op("Tick", &Recorder::Tick);
        s.Op("Fail", &Recorder::Fail);
        s.Op("Loop", &Recorder::Loop);
    }

    std::string label;
    Ref<GameObject> target;
    Array<Ref<GameObject>> targets;
    Ref<Recorder> peer;

    void Awake() override { Note(Name() + ".Awake"); }
    void OnEnable() override { Note(Name() + ".OnEnable"); }
    void Start() override { Note(Name() + ".Start"); }
    void FixedUpdate() override { Note(Name() + ".FixedUpdate"); }
    void Update() override { Note(Name() + ".Update"); }
    void LateUpdate() override { Note(Name() + ".LateUpdate"); }
    void OnDisable() override { Note(Name() + ".OnDisable"); }
    void OnDestroy() override { Note(Name() + ".OnDestroy"); }

    void Tick() { NoteFrame(Name() + ".Tick"); }
    // A failure on demand, of the exception type that the engine logs when a handler throws it.
    void Fail() { throw RuntimeError("failed on purpose"); }
    // Never ends by itself. The wait comes before the note, so nothing is recorded until the
    // routine has been resumed once.
    Routine Loop() {
        while (true) {
            co_await NextFrame{};
            Note(Name() + ".routine");
        }
    }

    // Looked up at each note, so setting label after AddComponent changes only later entries;
    // Awake and OnEnable are by then recorded under the object's name.
    [[nodiscard]] std::string Name() const { return label.empty() ? gameObject().name : label; }
};

// The same handlers under other execution orders (-10 and 10).
class EarlyRecorder : public Recorder {
public:
    // Takes over Recorder's fields and operations, so scene texts can set label, target and the
    // rest on this type as well.
    static void Describe(Schema<EarlyRecorder>& s) { s.Inherit<Recorder>(); }
};
class LateRecorder : public Recorder {
public:
    static void Describe(Schema<LateRecorder>& s) { s.Inherit<Recorder>(); }
};

// Registers a test's own component type once per process.
template <class T> void RegisterOnce(const char* name, int executionOrder = 0) {
    // The static belongs to T alone: a later call for the same type with another name or order has
    // no effect. The comma expression runs the registration and then yields true to initialise the
    // flag.
    static const bool registered = (Registry::Register<T>(name, executionOrder), true);
    (void)registered;
}

inline void RegisterTestTypes() {
    RegisterOnce<Recorder>("TestRecorder");
    RegisterOnce<EarlyRecorder>("TestEarlyRecorder", -10);
    RegisterOnce<LateRecorder>("TestLateRecorder", 10);
}

// A content folder of the test's own: build list, scenes and templates.
class TempContent {
public:
    TempContent() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "core_test_XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so the pattern has to be
        // writable and holds the real folder name afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        root_ = pattern;
        // Opening an output file does not create missing folders, so both must exist before Scene
        // or Write is used.
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
    }
    ~TempContent() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // The destructor deletes the folder, so a copy would remove it while the other object still
    // used it.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void Write(const std::filesystem::path& relative, const std::string& text) const {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    void Scene(const std::string& name, const std::string& text) const {
        Write(std::filesystem::path("scenes") / (name + ".json"), text);
    }
    [[nodiscard]] std::filesystem::path ScenePath(const std::string& name) const {
        return root_ / "scenes" / (name + ".json");
    }
    // Writes the build list and makes this folder the content root.
    void Build(const std::vector<std::string>& scenes) const {
        std::string list = R"({"scenes": [)";
        // {"Yard", "Farm"} becomes {"scenes": ["Yard", "Farm"]}, and no names give an empty array.
        // Names go in unescaped, so they must not contain quotes or backslashes.
        for (std::size_t i = 0; i < scenes.size(); ++i)
            list += (i ? ", \"" : "\"") + scenes[i] + "\"";
        Write("build.json", list + "]}");
        SceneLoading::SetContentRoot(root_);
    }
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// A fresh world with the test component types registered and the event list cleared.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        RegisterTestTypes();
        // The world member is constructed before this body runs and destroyed after the
        // destructor's, so this also drops whatever the previous test's world noted while it was
        // torn down.
        Events().clear();
    }
    ~CoreTest() override { Events().clear(); }

    // Builds a scene from text and fails the test on any diagnostic.
    void Load(const std::string& text, const std::string& name = "Test") {
        auto diagnostics = world.LoadSceneText(text, name);
        // The message is evaluated only on failure, when there is a first diagnostic to show. A
        // fatal assertion leaves just this function, so the calling test carries on.
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
    }
    // Events since the last call.
    std::vector<std::string> Take() { return std::exchange(Events(), {}); }
    template <class T = Recorder> T& Rec(const std::string& path) { return world.Get<T>(path); }

    engine::testing::World world;
};

} // namespace engine::core_test
