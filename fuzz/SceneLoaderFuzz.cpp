// A scene file from the input bytes: loaded (or refused with diagnostics), one frame run, then
// unloaded by the load of an empty scene.

#include "FuzzWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::World world;
    if (world.LoadSceneText(fuzz::Text(data, size), "Fuzzed").empty()) {
        world.StepFrames(1);
        (void)world.LoadSceneText(R"({"objects": []})", "Empty");
        world.StepFrames(1);
    }
    return 0;
}
