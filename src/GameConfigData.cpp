/*
 * Turns the switches into JSON text and back, with one table of names and member pointers driving
 * both directions. ToJson walks the table in order; FromJson parses the text, looks each member up
 * with FindField and writes through the pointer found. Parsing fills a local record that reaches
 * the caller's only after the whole text has passed, so a refused text changes no switch.
 */
#include "GameConfigData.h"

#include "platform/services/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {
using Self = GameConfigData;
}

// A switch takes part in ToJson and FromJson only through its entry here. The count is fixed: an
// entry removed without lowering 28 would leave a last element with a null member pointer, which
// ToJson would read through.
const std::array<GameConfigData::Field, 28> GameConfigData::kFields = {{
    {"AO", &Self::AO},
    {"splashinter", &Self::splashinter},
    {"LeftBanner", &Self::LeftBanner},
    {"RightBanner", &Self::RightBanner},
    {"CasualTopBanner", &Self::CasualTopBanner},
    {"CasualBottomBanner", &Self::CasualBottomBanner},
    {"adaptivebanner", &Self::adaptivebanner},
    {"NameINter", &Self::NameINter},
    {"ChrINter", &Self::ChrINter},
    {"flaginter", &Self::flaginter},
    {"frameinter", &Self::frameinter},
    {"MMreactbanner", &Self::MMreactbanner},
    {"GPreactbanner", &Self::GPreactbanner},
    {"playinter", &Self::playinter},
    {"lvlinter", &Self::lvlinter},
    {"L1TractorDrive", &Self::L1TractorDrive},
    {"InLvlInter", &Self::InLvlInter},
    {"L4garageinter", &Self::L4garageinter},
    {"Skipinter", &Self::Skipinter},
    {"SkipRewardVideo", &Self::SkipRewardVideo},
    {"compinter", &Self::compinter},
    {"Nextinter", &Self::Nextinter},
    {"restartinter", &Self::restartinter},
    {"Homeinter", &Self::Homeinter},
    {"Pauseinter", &Self::Pauseinter},
    {"Resumeinter", &Self::Resumeinter},
    {"doorinter", &Self::doorinter},
    {"doorreward", &Self::doorreward},
}};

const GameConfigData::Field* GameConfigData::FindField(std::string_view name) {
    auto field = std::find_if(kFields.begin(), kFields.end(),
                              [name](const Field& f) { return f.name == name; });
    return field == kFields.end() ? nullptr : &*field;
}

// Written by hand: the names need no escapes, and a document for 28 switches cost more than the
// rest of the frame that reports them.
std::string GameConfigData::ToJson() const {
    std::string text = "{";
    for (const auto& field : kFields) {
        if (text.size() > 1)
            text += ',';
        text += '"';
        text += field.name;
        text += "\":";
        text += this->*field.member ? "true" : "false";
    }
    text += '}';
    return text;
}

bool GameConfigData::FromJson(std::string_view text, GameConfigData& record, std::string* error) {
    auto fail = [error](std::string why) {
        if (error)
            *error = "GameConfigData: " + std::move(why);
        return false;
    };
    std::string parseError;
    auto json = engine::ParseJsonText(text, parseError);
    if (!json)
        return fail(parseError);
    if (!json->is_object())
        return fail(std::string("expected a JSON object, got ") + json->type_name());
    // Starts with every switch false rather than from `record`, so {"AO":true} leaves the other 27
    // off whatever they were.
    GameConfigData read;
    for (const auto& [key, value] : json->items()) {
        const Field* field = FindField(key);
        if (!field)
            continue;
        // No conversion is tried: {"AO":1} is refused with 'member "AO" is number, not true or
        // false'. Unknown names were passed over above, so their values may have any type.
        if (!value.is_boolean())
            return fail("member \"" + key + "\" is " + value.type_name() + ", not true or false");
        read.*field->member = value.get<bool>();
    }
    record = read;
    if (error)
        error->clear();
    return true;
}
