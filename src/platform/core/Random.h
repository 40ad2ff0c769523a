#pragma once

#include <cstdint>

namespace engine {

// The shared uniform generator (xorshift128). The same seed gives the same draws on every run;
// it starts from kDefaultSeed and returns to it whenever the engine's statics are reset.
class Random {
public:
    static constexpr int kDefaultSeed = 20240601;

    static void InitState(int seed);
    // min to max - 1; min when max <= min.
    [[nodiscard]] static int Range(int min, int max);
    // min to max, both ends included.
    [[nodiscard]] static float Range(float min, float max);
    // 0 to 1, both ends included.
    [[nodiscard]] static float value();

private:
    [[nodiscard]] static std::uint32_t Next();

    static inline std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
    static inline bool seeded_ = false;
};

} // namespace engine
