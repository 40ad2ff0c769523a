#pragma once

#include "Script/ProfileEditor.h"

// The menu's profile editor: the twin of Profile that also shows each chosen picture. Each
// choice has a pair of image rows of equal length, the selection marks and the pictures shown.
class ProfileMenu : public ProfileEditor {
public:
    Images ShowCharacter;
    Images Showflag;
    Images Gendershow;
    Images frameshow;

    static void Describe(engine::Schema<ProfileMenu>& s);

    void Start() override;
    void Update() override;

    void Character(int i);
    void Flag(int i);
    void Gender(int i);
    void Frame(int i);
    void ImageFalse();
    void FlagFalse();
    void GenderFalse();
    void ImageFalseFrame();

private:
    struct Choice {
        Images ProfileEditor::*marks;
        Images ProfileMenu::*shown;
        const char* key;
    };
    static const Choice kCharacterChoice, kFlagChoice, kGenderChoice, kFrameChoice;

    void Clear(const Choice& c);
    void Choose(const Choice& c, int i);
};
