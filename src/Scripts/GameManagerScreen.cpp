/*
 * Sets the orientation for GameManager and switches the four autorotation flags in opposite pairs,
 * so the screen cannot turn into the other kind.
 */
#include "Scripts/GameManager.h"

#include "platform/render/Screen.h"

using namespace engine;

void GameManager::TurnScreen(bool portrait) {
    Screen::SetOrientation(portrait ? ScreenOrientation::Portrait
                                    : ScreenOrientation::LandscapeLeft);
    Screen::autorotateToPortrait = portrait;
    Screen::autorotateToPortraitUpsideDown = portrait;
    Screen::autorotateToLandscapeLeft = !portrait;
    Screen::autorotateToLandscapeRight = !portrait;
}
