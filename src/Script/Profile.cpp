/*
 * Keeps the profile screen and the preference store in step by polling. A choice writes its index
 * and marks one picture, and Update enables the stored mark of each row again every frame. The
 * name flows from the input field to the store once Start has filled the field.
 */
#include "Profile.h"
#include "PrefKeys.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"

using namespace engine;

void Profile::Describe(Schema<Profile>& s) {
    s.Inherit<ProfileEditor>();
    s.Field("clicksound", &Profile::clicksound);
    s.Op("Character", &Profile::Character);
    s.Op("Flag", &Profile::Flag);
    s.Op("Gender", &Profile::Gender);
    s.Op("Frame", &Profile::Frame);
    s.Op("ImageFalse", &Profile::ImageFalse);
    s.Op("FlagFalse", &Profile::FlagFalse);
    s.Op("GenderFalse", &Profile::GenderFalse);
    s.Op("ImageFalseFrame", &Profile::ImageFalseFrame);
}

void Profile::Start() {
    Time::timeScale = 1.0f;
    PlayerPrefs::DeleteKey(PrefKeys::kHomeeee);
    // Must precede the first Update, which would otherwise store whatever the field held over the
    // saved name.
    Name->SetText(PlayerPrefs::GetString(kName));
    ImageFalse();
    FlagFalse();
    GenderFalse();
    ImageFalseFrame();
}

void Profile::Update() {
    // Read before the field is stored, so the label trails typing by one frame.
    Name1->text = PlayerPrefs::GetString(kName);
    PlayerPrefs::SetString(kName, Name->text());
    EnableStored(SelCharacter, kCharacter);
    EnableStored(SelFlag, kFlag);
    EnableStored(GenderSel, kGender);
    EnableStored(frame, kFrame);
}

void Profile::Choose(Images& marks, const char* key, int i) {
    clicksound->Play();
    // Update only enables marks, so an old one left on would stay beside the new.
    DisableAll(marks);
    PlayerPrefs::SetInt(key, i);
    marks[i]->SetEnabled(true);
}

void Profile::Character(int i) {
    Choose(SelCharacter, kCharacter, i);
}

void Profile::Flag(int i) {
    Choose(SelFlag, kFlag, i);
}

void Profile::Gender(int i) {
    Choose(GenderSel, kGender, i);
}

void Profile::Frame(int i) {
    Choose(frame, kFrame, i);
}

void Profile::ImageFalse() {
    DisableAll(SelCharacter);
}

void Profile::FlagFalse() {
    DisableAll(SelFlag);
}

void Profile::GenderFalse() {
    DisableAll(GenderSel);
}

void Profile::ImageFalseFrame() {
    DisableAll(frame);
}
