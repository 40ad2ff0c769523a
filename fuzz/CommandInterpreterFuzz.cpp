// Lines of the `game` tool's command language from the input bytes, run against a small scene
// built in code (a camera, buttons with labels, a hidden panel, an input field, a car and
// markers) within a game-time limit of a few frames; lines past the first few are parsed and
// checked without running. `load` reaches a build list of one small scene file, so no input
// loads the shipped scenes.

#include "FuzzWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "tool/CommandInterpreter.h"
#include "tool/GameLoop.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr const char* kSceneFile = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Play", "components": [{"type": "Text", "text": "Play"}, {"type": "Button"}]}]},
  {"name": "Markers", "children": [{"name": "A", "transform": {"position": [0, 0, 5]}}]}
]})";

// A content folder whose build list holds the one small scene.
fs::path WriteContent() {
    const fs::path root =
        fs::temp_directory_path() / ("command-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    std::ofstream(root / "build.json") << R"({"scenes": ["Fuzz"]})";
    std::ofstream(root / "scenes" / "Fuzz.json") << kSceneFile;
    return root;
}

void AddButton(std::string name, std::string label, Transform& parent) {
    GameObject& go = CreateGameObject(std::move(name), &parent);
    go.AddComponent<Text>().text = std::move(label);
    go.AddComponent<Button>();
}

void BuildScene() {
    GameObject& camera = CreateGameObject("Camera");
    camera.transform().SetPosition({0, 20, 0});
    camera.transform().SetEulerAngles({90, 0, 0});
    camera.AddComponent<Camera>();
    Transform& canvas = CreateGameObject("Canvas").transform();
    AddButton("Play", "Play", canvas);
    GameObject& panel = CreateGameObject("Panel", &canvas);
    AddButton("Close", "Close", panel.transform());
    panel.SetActive(false);
    CreateGameObject("Field", &canvas).AddComponent<InputField>().SetCharacterLimit(8);
    GameObject& car = CreateGameObject("Car");
    car.AddComponent<BoxCollider>().size = {2, 2, 4};
    car.AddComponent<Rigidbody>().isKinematic = true;
    car.AddComponent<CarController>();
    Transform& markers = CreateGameObject("Markers").transform();
    CreateGameObject("A", &markers).transform().SetPosition({0, 0, 5});
    GameObject& b = CreateGameObject("B", &markers);
    b.transform().SetPosition({5, 0, 5});
    b.transform().SetEulerAngles({0, 90, 0});
}

// A few frames of game time, and the first lines run: the rest are parsed and checked only,
// so that an input costs about a millisecond.
constexpr std::int64_t kLimitUs = 60'000;
constexpr int kRunLines = 8;

fs::path& Content() {
    static fs::path root;
    return root;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseGameTypes();
    Content() = WriteContent();
    std::atexit([] { fs::remove_all(Content()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::World world({.contentRoot = Content()});
    BuildScene();
    gametool::GameLoop loop({.limitUs = kLimitUs});
    std::ostringstream out;
    std::ostringstream err;
    gametool::CommandInterpreter interpreter(loop, out, err);
    std::istringstream in(fuzz::Text(data, size));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (number > kRunLines) {
            (void)gametool::CommandInterpreter::Check(line);
            continue;
        }
        auto status = interpreter.Execute(line, "fuzz", number);
        if (status == gametool::CommandInterpreter::Status::Quit ||
            status == gametool::CommandInterpreter::Status::LimitReached)
            break;
    }
    return 0;
}
