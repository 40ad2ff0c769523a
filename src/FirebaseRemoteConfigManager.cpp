/*
 * Replaces the scene's game switches with a remotely configured record, once per run of the
 * start-up chain. After a delay, Start's invoke activates stored values, starts a fetch, waits for
 * it in a coroutine, activates again and calls ApplyChanges. The scene's switches stay in force
 * until then, and also when the remote value is empty or refused.
 */
#include "FirebaseRemoteConfigManager.h"

#include "platform/core/Codecs.h"
#include "platform/core/ErrorUnit.h"
#include "platform/core/Log.h"

#include <chrono>
#include <functional>

using namespace engine;

// The switch record in a scene file: an object of switch names and true or false.
template <> struct engine::FieldCodec<GameConfigData> : detail::CopiedAsIs<GameConfigData> {
    static void Read(const Json& v, GameConfigData& out, LoadContext& ctx) {
        if (!v.is_object())
            return ctx.Error("expected an object of switches, found " + detail::JsonKind(v));
        // Each key extends the path so an error names its switch: base "configData" and key "x"
        // give "configData.x". Switches the object omits keep the value already in `out`.
        std::string base = ctx.fieldPath;
        for (const auto& [key, value] : v.items()) {
            ctx.fieldPath = base + "." + key;
            const auto* field = GameConfigData::FindField(key);
            if (!field)
                ctx.Error("unknown switch");
            else
                FieldCodec<bool>::Read(value, out.*field->member, ctx);
        }
        // Put back so that later errors in the same load do not carry the last switch's name.
        ctx.fieldPath = base;
    }
    static Json Write(const GameConfigData& v, const WriteContext&) {
        Json out = Json::object();
        for (const auto& field : GameConfigData::kFields)
            out[std::string(field.name)] = v.*field.member;
        return out;
    }
};

void FirebaseRemoteConfigManager::Describe(Schema<FirebaseRemoteConfigManager>& s) {
    s.Field("configData", &FirebaseRemoteConfigManager::configData);
    s.Field("delayRemote", &FirebaseRemoteConfigManager::delayRemote);
    s.Field("debugDefaultString", &FirebaseRemoteConfigManager::debugDefaultString);
    s.Field("debugChangeString", &FirebaseRemoteConfigManager::debugChangeString);
    // Start and FetchConfigData pass these names as strings to Invoke and StartCoroutine, so a
    // rename has to change both places.
    s.Op("InitializeRemoteConfig", &FirebaseRemoteConfigManager::InitializeRemoteConfig);
    s.Op("FetchRemoteConfigData", &FirebaseRemoteConfigManager::FetchRemoteConfigData);
}

void FirebaseRemoteConfigManager::ResetStatics() {
    Instance = nullptr;
}

void FirebaseRemoteConfigManager::Awake() {
    if (Instance) {
        // Start tests this flag, so a duplicate schedules nothing even if its Start still runs.
        duplicate_ = true;
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void FirebaseRemoteConfigManager::Start() {
    if (duplicate_)
        return;
    // Taken before any remote record can overwrite configData, so the debug report shows the
    // scene's own values.
    defaultValues = configData.ToJson();
    Invoke("InitializeRemoteConfig", delayRemote);
}

namespace {

// Runs `step` on the main thread once `activation` has completed, whatever its result, while
// the manager behind `self` lives; an exception ends that step only.
void ContinueOnManager(const Task<bool>& activation, Ref<FirebaseRemoteConfigManager> self,
                       std::string what, std::function<void(FirebaseRemoteConfigManager&)> step) {
    activation.ContinueWithOnMainThread(
        [self, what = std::move(what), step = std::move(step)](Task<bool>) {
            if (FirebaseRemoteConfigManager* manager = self.get())
                Guard(manager, what, [&] { step(*manager); });
        });
}

} // namespace

void FirebaseRemoteConfigManager::InitializeRemoteConfig() {
    firebaseRemoteConfig = &RemoteConfig::DefaultInstance();
    // A zero minimum interval lets a fetch reach the server instead of being answered from
    // recently cached values.
    firebaseRemoteConfig->SetConfigSettingsAsync(
        {.fetchTimeout = std::chrono::milliseconds{0},
         .minimumFetchInterval = std::chrono::milliseconds{0}});
    // Activates whatever an earlier fetch left stored. The result is ignored, since having nothing
    // to activate is normal on a first run.
    ContinueOnManager(firebaseRemoteConfig->ActivateAsync(), this, "first activation",
                      [](FirebaseRemoteConfigManager& manager) {
                          manager.isFirebaseInitialized = true;
                          manager.FetchConfigData();
                          if (manager.debugDefaultString)
                              Debug::LogError(std::string(kDefaultReportPrefix) +
                                              manager.defaultValues);
                      });
}

void FirebaseRemoteConfigManager::FetchConfigData() {
    // Must be assigned before the coroutine starts, because the coroutine copies this task to wait
    // on it.
    fetchTask = firebaseRemoteConfig->FetchAsync(std::chrono::milliseconds{0});
    StartCoroutine("FetchRemoteConfigData");
}

Routine FirebaseRemoteConfigManager::FetchRemoteConfigData() {
    // Waits for completion, not success, so a failed fetch still goes on to ApplyChanges with the
    // values active at that point.
    WaitUntil fetched([task = fetchTask] { return task.IsCompleted(); });
    co_await fetched;
    // Fetched values stay invisible to GetValue until they are activated, hence this second
    // activation.
    ContinueOnManager(firebaseRemoteConfig->ActivateAsync(), this, "second activation",
                      [](FirebaseRemoteConfigManager& manager) { manager.ApplyChanges(); });
}

void FirebaseRemoteConfigManager::ApplyChanges() {
    if (!isFirebaseInitialized)
        return;
    std::string value = firebaseRemoteConfig->GetValue("FarmingData").StringValue;
    if (value.empty())
        return;
    // Parsing fills a separate record, so a refused value cannot leave configData half changed. An
    // accepted record replaces the switches as a whole.
    GameConfigData record;
    std::string error;
    if (!GameConfigData::FromJson(value, record, &error)) {
        Debug::LogError("\"FarmingData\" is refused, the switches stay as they were: " + error);
        return;
    }
    configData = record;
    if (debugChangeString)
        Debug::LogError(std::string(kRemoteReportPrefix) + configData.ToJson());
}
