/*
 * Produces repeatable pseudo-random numbers from four shared 32-bit words. InitState fills them
 * from a seed, and whole and fractional draws both advance the same sequence through Next.
 */
#include "platform/core/Random.h"

namespace engine {

void Random::InitState(int seed) {
    constexpr std::uint32_t kMul = 1812433253u;
    x_ = static_cast<std::uint32_t>(seed);
    // Unsigned wrap-around is intended. The +1 keeps the state from being all zero, which would
    // yield only zeros: seed 0 gives y_ = 1.
    y_ = x_ * kMul + 1;
    z_ = y_ * kMul + 1;
    w_ = z_ * kMul + 1;
    seeded_ = true;
}

std::uint32_t Random::Next() {
    if (!seeded_)
        InitState(kDefaultSeed);
    std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // The widest int range overflows int, hence 64 bits. Range(3, 7) has span 4, so a draw of 10
    // gives 3 + 2 = 5.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

float Random::Range(float min, float max) {
    // Weighted so that t = 0 and t = 1 give the ends exactly.
    float t = value();
    return t * max + (1.0f - t) * min;
}

float Random::value() {
    constexpr std::uint32_t kMantissa = 0x7FFFFF;
    return static_cast<float>(Next() & kMantissa) / static_cast<float>(kMantissa);
}

} // namespace engine
