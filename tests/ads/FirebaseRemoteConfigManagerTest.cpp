/*
 * Checks when and how FirebaseRemoteConfigManager replaces the switches set in its scene with the
 * value stored under FarmingData. The manager waits for its delay, activates what an earlier fetch
 * left, fetches, and activates again; the record is applied after that second activation.
 * RemoteSwitchesBase supplies the world, a temporary directory for source files, and Settle, which
 * alternates waiting for the client with single frames so that each answer can start the next
 * step. A test sets the client's source before it lets the delay run out. Further tests cover
 * refused values, HTTP sources and a second manager.
 */
#include "FirebaseRemoteConfigManager.h"

#include "platform/core/Log.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

using namespace engine;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

constexpr auto kWait = 10s;

// Switches on the named members of a default record, so an expected value also states that the
// other switches are at their defaults.
GameConfigData Record(std::initializer_list<bool GameConfigData::*> on) {
    GameConfigData record;
    for (auto member : on)
        record.*member = true;
    return record;
}

// What the scene sets on the component.
const GameConfigData kEditor = Record({&GameConfigData::LeftBanner, &GameConfigData::splashinter});

Json ManagerFields(float delay) {
    return {{"type", "FirebaseRemoteConfigManager"},
            {"configData", Json::parse(kEditor.ToJson())},
            {"delayRemote", delay},
            {"debugDefaultString", true},
            {"debugChangeString", true}};
}

class RemoteSwitchesBase {
protected:
    RemoteSwitchesBase() {
        // The process id and the test name keep tests running at the same time apart. The name of
        // a parameterised test contains a slash, so create_directories has to make more than one
        // level.
        dir_ = std::filesystem::temp_directory_path() /
               ("remote-switches-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    ~RemoteSwitchesBase() { std::filesystem::remove_all(dir_); }

    // A scene of one object carrying a manager with these fields.
    void LoadManagerScene(Json fields, const std::string& object) {
        Json scene = {
            {"objects", Json::array({{{"name", object}, {"components", Json::array({fields})}}})}};
        auto diagnostics = world_.LoadSceneText(scene.dump(), "Scene" + object);
        EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
    }
    FirebaseRemoteConfigManager& Build(Json fields, const std::string& object = "Remote") {
        LoadManagerScene(std::move(fields), object);
        return world_.Get<FirebaseRemoteConfigManager>("/" + object);
    }
    std::string WriteSource(const std::string& name, const std::string& text) {
        auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    static RemoteConfig& Client() { return RemoteConfig::DefaultInstance(); }
    // The client finishes what it was asked, then a frame runs its continuations and routines.
    void Settle(int rounds = 4) {
        // Once the delay is over, three rounds are enough: the first frame asks for the fetch, the
        // second for the second activation, and the third applies the record. The fourth is spare.
        for (int i = 0; i < rounds; ++i) {
            ASSERT_TRUE(Client().WaitIdle(kWait));
            world_.StepFrames(1);
        }
    }

    std::filesystem::path dir_;
    engine::testing::World world_;
};

class RemoteSwitchesThreaded : public RemoteSwitchesBase, public ::testing::Test {};
class RemoteSwitches : public RemoteSwitchesBase, public ::testing::Test {};

TEST_F(RemoteSwitchesThreaded, EditorValuesHoldUntilTheSecondActivation) {
    // Values an earlier run fetched; the first activation makes them active, unapplied.
    Client().SetSource(WriteSource("earlier.json", R"({"FarmingData": "{\"AO\":true}"})"));
    ASSERT_TRUE(Client().FetchAsync(0ms).Wait(kWait));
    Client().SetSource(
        WriteSource("now.json", R"({"FarmingData": "{\"RightBanner\":true,\"compinter\":true}"})"));

    auto& manager = Build(ManagerFields(4));
    world_.StepFrames(1); // start-up, at 0.02 s
    EXPECT_EQ(manager.defaultValues, kEditor.ToJson());
    // This brings the clock to 0.02 + 3.98 = 4.00 s, but the delay began at start-up, so it ends
    // one frame later, at 4.02 s.
    world_.Advance(3.98);
    ASSERT_TRUE(Client().WaitIdle(kWait));
    EXPECT_EQ(manager.firebaseRemoteConfig, nullptr) << "4 s have not passed yet";

    world_.StepFrames(1); // first activation asked
    ASSERT_TRUE(Client().WaitIdle(kWait));
    world_.StepFrames(1); // its continuation: fetch asked
    EXPECT_TRUE(manager.isFirebaseInitialized);
    // The client already serves the earlier value while the manager still holds the editor's
    // record; they stay apart until the second activation.
    EXPECT_EQ(Client().GetValue("FarmingData").StringValue, R"({"AO":true})");
    EXPECT_EQ(manager.configData, kEditor) << "the first activation is not applied";
    EXPECT_EQ(world_.Messages(LogLevel::Error),
              std::vector<std::string>{"Default Config: " + kEditor.ToJson()});

    ASSERT_TRUE(Client().WaitIdle(kWait));
    world_.StepFrames(1); // the routine sees the fetch done: second activation asked
    EXPECT_EQ(manager.configData, kEditor);
    ASSERT_TRUE(Client().WaitIdle(kWait));
    world_.StepFrames(1); // its continuation applies the value
    auto applied = Record({&GameConfigData::RightBanner, &GameConfigData::compinter});
    EXPECT_EQ(manager.configData, applied);
    EXPECT_EQ(FirebaseRemoteConfigManager::Instance->configData, applied);
    EXPECT_TRUE(world_.Logged("Firebase Config: " + applied.ToJson()));
}

// A failed fetch does not stop the routine: it still applies the value in effect, here the AO
// record that was fetched before the manager existed.
TEST_F(RemoteSwitchesThreaded, FailedFetchAppliesWhatAnEarlierRunFetched) {
    Client().SetSource(WriteSource("earlier.json", R"({"FarmingData": "{\"AO\":true}"})"));
    ASSERT_TRUE(Client().FetchAsync(0ms).Wait(kWait));
    Client().SetSource((dir_ / "missing.json").string());
    auto& manager = Build(ManagerFields(0.5f));
    world_.Advance(0.6);
    Settle();
    EXPECT_TRUE(manager.fetchTask.IsFaulted());
    EXPECT_EQ(manager.configData, Record({&GameConfigData::AO}));
}

// The delay counts scaled time. Ten seconds at scale 0 do not shorten it, so another 4.1 s are
// needed to get past the 4 s.
TEST_F(RemoteSwitchesThreaded, TimeScaleZeroHoldsTheFirstContact) {
    Client().SetSource(WriteSource("now.json", R"({"FarmingData": "{\"AO\":true}"})"));
    Time::timeScale = 0;
    auto& manager = Build(ManagerFields(4));
    world_.Advance(10);
    EXPECT_EQ(manager.firebaseRemoteConfig, nullptr);
    Time::timeScale = 1;
    world_.Advance(4.1);
    Settle();
    EXPECT_EQ(manager.configData, Record({&GameConfigData::AO}));
}

// ---- payloads ----

struct PayloadCase {
    const char* name;
    std::string source; // the configuration file's text
    // The record expected afterwards; when it is empty, the switches must still equal kEditor.
    std::optional<GameConfigData> applied;
    // True for a value that is present but refused. An empty or missing value leaves the switches
    // alone without this error.
    bool errorLogged;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const PayloadCase& c, std::ostream* out) {
    *out << c.name;
}

// Puts nested arrays in the place of the AO value, inside the quoted string: a depth of 2 gives AO
// the value [[]]. The brackets balance, so the text stays well-formed JSON at every depth.
std::string Nested(int depth) {
    return R"({"FarmingData": ")" + std::string("{\\\"AO\\\":") + std::string(depth, '[') +
           std::string(depth, ']') + "}\"}";
}

class RemoteSwitchPayloadsThreaded : public RemoteSwitchesBase,
                                     public ::testing::TestWithParam<PayloadCase> {};

TEST_P(RemoteSwitchPayloadsThreaded, AppliesAWholeRecordOrKeepsTheOldOne) {
    const auto& c = GetParam();
    Client().SetSource(WriteSource("config.json", c.source));
    auto& manager = Build(ManagerFields(0.5f));
    world_.Advance(0.6);
    Settle();
    // The fetch succeeds even for the refused values, because the file around them is well-formed.
    // A refusal therefore comes from reading the value, not from the fetch.
    ASSERT_TRUE(manager.fetchTask.IsCompletedSuccessfully());

    EXPECT_EQ(manager.configData, c.applied.value_or(kEditor));
    auto errors = world_.Messages(LogLevel::Error);
    // The manager logs other lines at error level too, such as its default configuration, so the
    // search goes by how the refusal begins.
    bool refused = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.starts_with("\"FarmingData\" is refused, the switches stay as they were: ");
    });
    EXPECT_EQ(refused, c.errorLogged);
}

// An accepted value replaces the whole record and is not merged into it: Partial and EmptyObject
// both lose LeftBanner and splashinter, which kEditor had on. The case names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteSwitchPayloadsThreaded,
    ::testing::Values(
        PayloadCase{"Partial", R"({"FarmingData": "{\"AO\":true,\"doorreward\":true}"})",
                    Record({&GameConfigData::AO, &GameConfigData::doorreward}), false},
        PayloadCase{"UnknownMembersSkipped", R"({"FarmingData": "{\"AO\":true,\"New\":7}"})",
                    Record({&GameConfigData::AO}), false},
        PayloadCase{"EmptyObject", R"({"FarmingData": "{}"})", GameConfigData{}, false},
        PayloadCase{"ObjectValue", R"({"FarmingData": {"compinter": true}})",
                    Record({&GameConfigData::compinter}), false},
        PayloadCase{"EmptyValue", R"({"FarmingData": ""})", std::nullopt, false},
        PayloadCase{"KeyMissing", R"({"Other": "{\"AO\":true}"})", std::nullopt, false},
        PayloadCase{"NotJson", R"({"FarmingData": "{\"AO\":tru"})", std::nullopt, true},
        PayloadCase{"NotAnObject", R"({"FarmingData": "[true]"})", std::nullopt, true},
        PayloadCase{"NotABoolean", R"({"FarmingData": "{\"AO\":\"yes\"}"})", std::nullopt, true},
        PayloadCase{"TooDeep", Nested(200), std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- HTTP sources ----

// A configuration server on 127.0.0.1: "/fail" answers 500, "/slow" waits for Release.
class ConfigServer : public test_support::LocalHttpServer {
public:
    // The failing path still carries a usable record, so a client that ignored status 500 would
    // switch AO on and fail the test.
    ConfigServer()
        : LocalHttpServer({{"/fail", 500, R"({"FarmingData": "{\"AO\":true}"})"},
                           {"/slow", 200, R"({"FarmingData": "{\"RightBanner\":true}"})", true}}) {}
};

using test_support::ClosedPort;

TEST_F(RemoteSwitchesThreaded, SourceThatIsDownOrFailingKeepsTheEditorValues) {
    ConfigServer server;
    for (const auto& source :
         {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/config", server.Url("/fail")}) {
        SCOPED_TRACE(source);
        // Both rounds share one world, and a manager that finds another in place destroys its own
        // object. The statics of the first round therefore have to go before the second Build, and
        // the source is set after the reset.
        engine::testing::World::ResetStatics();
        Client().SetSource(source);
        auto& manager = Build(ManagerFields(0.5f));
        world_.Advance(0.6);
        Settle();
        EXPECT_TRUE(manager.fetchTask.IsFaulted());
        EXPECT_EQ(manager.configData, kEditor);
    }
}

TEST_F(RemoteSwitchesThreaded, ReadersSeeTheEditorValuesWhileTheFetchIsSlow) {
    ConfigServer server;
    Client().SetSource(server.Url("/slow"));
    auto& manager = Build(ManagerFields(0.5f));
    world_.Advance(0.6);
    // Frames run until the first activation's continuation has sent the fetch the server holds.
    for (int i = 0; i < 1000 && !server.WaitForHeldRequest(5ms); ++i)
        world_.StepFrames(1);
    ASSERT_TRUE(server.WaitForHeldRequest(0ms));
    world_.StepFrames(100);
    EXPECT_FALSE(manager.fetchTask.IsCompleted());
    EXPECT_EQ(FirebaseRemoteConfigManager::Instance->configData, kEditor);

    server.Release();
    Settle();
    EXPECT_EQ(manager.configData, Record({&GameConfigData::RightBanner}));
}

// ---- scene data and the second manager ----

TEST_F(RemoteSwitches, SecondManagerDestroysItsOwnObject) {
    auto& first = Build(ManagerFields(4), "First");
    Json other = ManagerFields(4);
    // Differs from kEditor, so the check on the first manager would notice if this record had
    // overwritten its own.
    other["configData"] = {{"AO", true}};
    // Build does not fit here, since it looks up the component after the load, and by then this
    // object is gone.
    LoadManagerScene(other, "Second");
    EXPECT_EQ(world_.Find("/Second"), nullptr); // gone as its scene's load ends
    world_.StepFrames(1);

    EXPECT_EQ(FirebaseRemoteConfigManager::Instance.get(), &first);
    EXPECT_EQ(first.configData, kEditor);
    EXPECT_TRUE(first.gameObject().IsPersistent());
}

TEST_F(RemoteSwitches, SceneRecordNamesItsBadMembers) {
    Json fields = ManagerFields(4);
    // Scene data is read more strictly than a remote value: the unknown member is reported here,
    // while the UnknownMembersSkipped case accepts one. The number 1 does not pass for a boolean
    // either.
    fields["configData"] = {{"AO", 1}, {"Nope", true}};
    Json scene = {
        {"objects", Json::array({{{"name", "Remote"}, {"components", Json::array({fields})}}})}};
    auto diagnostics = world_.LoadSceneText(scene.dump());
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_NE(diagnostics[0].find("configData.AO"), std::string::npos) << diagnostics[0];
    EXPECT_NE(diagnostics[1].find("configData.Nope"), std::string::npos) << diagnostics[1];
}

} // namespace
