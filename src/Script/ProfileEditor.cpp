/*
 * Switches the shared pages and marks, keeping no state beyond them: Selected clears the pages
 * before showing one, and EnableStored turns a stored index into a mark.
 */
#include "Script/ProfileEditor.h"

#include "platform/prefs/PlayerPrefs.h"

using namespace engine;

void ProfileEditor::Describe(Schema<ProfileEditor>& s) {
    s.Field("AllPannel", &ProfileEditor::AllPannel);
    s.Field("Name", &ProfileEditor::Name);
    s.Field("Name1", &ProfileEditor::Name1);
    s.Field("SelCharacter", &ProfileEditor::SelCharacter);
    s.Field("SelFlag", &ProfileEditor::SelFlag);
    s.Field("GenderSel", &ProfileEditor::GenderSel);
    s.Field("frame", &ProfileEditor::frame);
    s.Op("Selected", &ProfileEditor::Selected);
    s.Op("SelectedFalse", &ProfileEditor::SelectedFalse);
}

void ProfileEditor::Selected(int i) {
    SelectedFalse();
    AllPannel[i]->SetActive(true);
}

void ProfileEditor::SelectedFalse() {
    for (const Ref<GameObject>& page : AllPannel)
        page->SetActive(false);
}

void ProfileEditor::DisableAll(const Images& images) {
    for (const Ref<Image>& image : images)
        image->SetEnabled(false);
}

// Enabling leaves the other images as they are, so a caller changing the index clears the row
// first. The stored index is used without a range check here and has to fit the row.
void ProfileEditor::EnableStored(const Images& images, const std::string& key) {
    images[PlayerPrefs::GetInt(key)]->SetEnabled(true);
}
