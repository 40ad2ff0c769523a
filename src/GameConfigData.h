#pragma once

#include <array>
#include <string>
#include <string_view>

// The advert switches, as the remote configuration's "FarmingData" carries them.
struct GameConfigData {
    bool AO = false;
    bool splashinter = false;
    bool LeftBanner = false;
    bool RightBanner = false;
    bool CasualTopBanner = false;
    bool CasualBottomBanner = false;
    bool adaptivebanner = false;
    bool NameINter = false;
    bool ChrINter = false;
    bool flaginter = false;
    bool frameinter = false;
    bool MMreactbanner = false;
    bool GPreactbanner = false;
    bool playinter = false;
    bool lvlinter = false;
    bool L1TractorDrive = false;
    bool InLvlInter = false;
    bool L4garageinter = false;
    bool Skipinter = false;
    bool SkipRewardVideo = false;
    bool compinter = false;
    bool Nextinter = false;
    bool restartinter = false;
    bool Homeinter = false;
    bool Pauseinter = false;
    bool Resumeinter = false;
    bool doorinter = false;
    bool doorreward = false;

    struct Field {
        std::string_view name;
        bool GameConfigData::*member;
    };
    // Every switch in field order.
    static const std::array<Field, 28> kFields;
    // The switch of that name; nullptr when there is none.
    [[nodiscard]] static const Field* FindField(std::string_view name);

    // {"AO":true,...}: every member in field order, no spaces.
    [[nodiscard]] std::string ToJson() const;

    // Reads a record: members it names set their switch, members it lacks read false, members
    // of other names are skipped. Text that is not valid JSON, not an object, nests deeper than
    // engine::kMaxJsonDepth, or gives a switch a value other than true or false, is refused:
    // `record` keeps its values and `error` (when given) says what is wrong.
    [[nodiscard]] static bool FromJson(std::string_view text, GameConfigData& record,
                                       std::string* error = nullptr);

    bool operator==(const GameConfigData&) const = default;
};
