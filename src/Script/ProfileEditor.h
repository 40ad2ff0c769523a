#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <string>

// What the two profile editors share: the profile's keys in the preference store, the pages,
// the name field and its label, and one row of selection marks per choice.
class ProfileEditor : public engine::Component {
public:
    using Images = engine::Array<engine::Ref<engine::Image>>;

    static constexpr const char* kName = "Name";
    static constexpr const char* kCharacter = "Character";
    static constexpr const char* kFlag = "Flag";
    static constexpr const char* kGender = "Gender";
    static constexpr const char* kFrame = "Framee";

    engine::Array<engine::Ref<engine::GameObject>> AllPannel;
    engine::Ref<engine::InputField> Name;
    engine::Ref<engine::Text> Name1;
    Images SelCharacter;
    Images SelFlag;
    Images GenderSel;
    Images frame;

    static void Describe(engine::Schema<ProfileEditor>& s);

    // Shows page i alone.
    void Selected(int i);
    void SelectedFalse();

protected:
    static void DisableAll(const Images& images);
    // Enables the image at the index stored under key.
    static void EnableStored(const Images& images, const std::string& key);
};
