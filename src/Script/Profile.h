#pragma once

#include "Script/ProfileEditor.h"

#include "platform/audio/AudioSource.h"

// The profile editor: the player's name and a choice of character, flag, gender and avatar
// frame, each an index into a row of pictures. The store holds the profile; the editor keeps
// the screen in step with it every frame.
class Profile : public ProfileEditor {
public:
    engine::Ref<engine::AudioSource> clicksound;

    static void Describe(engine::Schema<Profile>& s);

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
    void Choose(Images& marks, const char* key, int i);
};
