// Lines of the `game` tool's command language from the input bytes, run against a small scene
// (a camera, buttons with labels, a car and markers; `load` reaches the shipped scenes) within a
// game-time limit short enough that every wait ends soon.

#include "FuzzWorld.h"
#include "platform/tools/CommandInterpreter.h"
#include "platform/tools/GameLoop.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "transform": {"position": [0, 20, 0], "rotation": {"euler": [90, 0, 0]}},
   "components": [{"type": "Camera"}]},
  {"name": "Canvas", "children": [
    {"name": "Play", "components": [{"type": "Text", "text": "Play"}, {"type": "Button"}]},
    {"name": "Panel", "active": false, "children": [
      {"name": "Close", "components": [{"type": "Text", "text": "Close"}, {"type": "Button"}]}]}]},
  {"name": "Car", "transform": {"position": [0, 0, 0]}, "components": [
    {"type": "BoxCollider", "size": [2, 2, 4]}, {"type": "Rigidbody", "isKinematic": true},
    {"type": "CarController"}]},
  {"name": "Markers", "children": [
    {"name": "A", "transform": {"position": [0, 0, 5]}},
    {"name": "B", "transform": {"position": [5, 0, 5], "rotation": {"euler": [0, 90, 0]}}}]}
]})";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::World world;
    if (!world.LoadSceneText(kScene, "Fuzz").empty())
        std::abort();
    engine::tools::GameLoop loop({.limitUs = 250'000});
    std::ostringstream out;
    std::ostringstream err;
    engine::tools::CommandInterpreter interpreter(loop, out, err);
    std::istringstream in(fuzz::Text(data, size));
    (void)interpreter.Run(in, "fuzz");
    return 0;
}
