/*
 * Keeps four choices, each stored as an index in PlayerPrefs, in step with two image rows per
 * choice. A Choice record names the rows and the key, so Clear, Choose and Update serve all four
 * with the same code, and the public handlers just pick a record. A click goes through Choose,
 * which clears both rows, stores the index and enables the new pair; Update enables the stored
 * pair again on later frames but disables nothing.
 */
#include "ProfileMenu.h"

#include "platform/prefs/PlayerPrefs.h"

using namespace engine;

const ProfileMenu::Choice ProfileMenu::kCharacterChoice{&ProfileEditor::SelCharacter,
                                                        &ProfileMenu::ShowCharacter, kCharacter};
const ProfileMenu::Choice ProfileMenu::kFlagChoice{&ProfileEditor::SelFlag, &ProfileMenu::Showflag,
                                                   kFlag};
const ProfileMenu::Choice ProfileMenu::kGenderChoice{&ProfileEditor::GenderSel,
                                                     &ProfileMenu::Gendershow, kGender};
const ProfileMenu::Choice ProfileMenu::kFrameChoice{&ProfileEditor::frame, &ProfileMenu::frameshow,
                                                    kFrame};

void ProfileMenu::Describe(Schema<ProfileMenu>& s) {
    s.Inherit<ProfileEditor>();
    s.Field("ShowCharacter", &ProfileMenu::ShowCharacter);
    s.Field("Showflag", &ProfileMenu::Showflag);
    s.Field("Gendershow", &ProfileMenu::Gendershow);
    s.Field("frameshow", &ProfileMenu::frameshow);
    s.Op("Character", &ProfileMenu::Character);
    s.Op("Flag", &ProfileMenu::Flag);
    s.Op("Gender", &ProfileMenu::Gender);
    s.Op("Frame", &ProfileMenu::Frame);
    s.Op("ImageFalse", &ProfileMenu::ImageFalse);
    s.Op("FlagFalse", &ProfileMenu::FlagFalse);
    s.Op("GenderFalse", &ProfileMenu::GenderFalse);
    s.Op("ImageFalseFrame", &ProfileMenu::ImageFalseFrame);
}

void ProfileMenu::Start() {
    Name->SetText(PlayerPrefs::GetString(kName));
    ImageFalse();
    FlagFalse();
    GenderFalse();
    ImageFalseFrame();
    SelectedFalse();
}

void ProfileMenu::Update() {
    for (const Choice* c : {&kCharacterChoice, &kFlagChoice, &kGenderChoice, &kFrameChoice}) {
        EnableStored(this->*c->marks, c->key);
        EnableStored(this->*c->shown, c->key);
    }
    // Storing the field first lets the label show this frame's text. Start has already filled the
    // field from the store, so the saved name is not lost here.
    PlayerPrefs::SetString(kName, Name->text());
    Name1->text = PlayerPrefs::GetString(kName);
}

void ProfileMenu::Clear(const Choice& c) {
    DisableAll(this->*c.marks);
    DisableAll(this->*c.shown);
}

// The index has to fit both rows. Flag(2) clears SelFlag and Showflag, stores 2 under "Flag" and
// enables entry 2 of both.
void ProfileMenu::Choose(const Choice& c, int i) {
    Clear(c);
    PlayerPrefs::SetInt(c.key, i);
    (this->*c.marks)[i]->SetEnabled(true);
    (this->*c.shown)[i]->SetEnabled(true);
}

void ProfileMenu::Character(int i) {
    Choose(kCharacterChoice, i);
}

void ProfileMenu::Flag(int i) {
    Choose(kFlagChoice, i);
}

void ProfileMenu::Gender(int i) {
    Choose(kGenderChoice, i);
}

void ProfileMenu::Frame(int i) {
    Choose(kFrameChoice, i);
}

void ProfileMenu::ImageFalse() {
    Clear(kCharacterChoice);
}

void ProfileMenu::FlagFalse() {
    Clear(kFlagChoice);
}

void ProfileMenu::GenderFalse() {
    Clear(kGenderChoice);
}

void ProfileMenu::ImageFalseFrame() {
    Clear(kFrameChoice);
}
