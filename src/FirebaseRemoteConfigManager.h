#pragma once

#include "GameConfigData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/services/RemoteConfig.h"

#include <string>
#include <string_view>

// Holds the advert switches. Once per run, `delayRemote` seconds after start-up, it replaces
// them with the record stored under "FarmingData" in the remote configuration; until then they
// keep the values set in the scene. The first manager survives scene loads; a later one
// destroys its own object.
class FirebaseRemoteConfigManager : public engine::Component {
public:
    // The beginnings of its reports of the switches in force, logged at error level.
    static constexpr std::string_view kRemoteReportPrefix = "Firebase Config: ";
    static constexpr std::string_view kDefaultReportPrefix = "Default Config: ";
    [[nodiscard]] static bool IsSwitchReport(std::string_view message) {
        return message.starts_with(kRemoteReportPrefix) ||
               message.starts_with(kDefaultReportPrefix);
    }

    // The first manager created.
    static inline engine::Ref<FirebaseRemoteConfigManager> Instance;

    static void Describe(engine::Schema<FirebaseRemoteConfigManager>& s);
    static void ResetStatics();

    GameConfigData configData;
    float delayRemote = 4.0f;
    bool debugDefaultString = false;
    bool debugChangeString = false;
    std::string defaultValues;
    engine::RemoteConfig* firebaseRemoteConfig = nullptr; // a service, not a component
    bool isFirebaseInitialized = false;
    engine::Task<void> fetchTask;

    void Awake() override;
    void Start() override;

private:
    void InitializeRemoteConfig();
    void FetchConfigData();
    engine::Routine FetchRemoteConfigData();
    void ApplyChanges();

    bool duplicate_ = false; // destroyed at creation: it does nothing more
};
