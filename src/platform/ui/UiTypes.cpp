/*
 * Enters the widget component types in the registry, each under a string equal to its class name
 * and without the extra order argument that the chase camera's registration passes.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/Schema.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    Registry::Register<Text>("Text");
    Registry::Register<Image>("Image");
    Registry::Register<Slider>("Slider");
    Registry::Register<InputField>("InputField");
    Registry::Register<Button>("Button");
    Registry::Register<Canvas>("Canvas");
}

} // namespace engine
