/*
 * Every draw comes from one shared 64-bit Mersenne Twister. It is created on first use with a
 * fixed seed, so the same calls in the same order repeat their numbers.
 */
#include "engine/Random.h"

namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(20261223);
    return gen;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().seed(seed); }
std::mt19937_64& Random::Generator() { return Gen(); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns before drawing, so it does not advance the generator.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // uniform_real_distribution is half-open; nudge the top so max itself can come up.
    std::uniform_real_distribution<double> d(0.0, std::nextafter(1.0, 2.0));
    double t = d(Gen());
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * (t > 1.0 ? 1.0 : t));
}

float Random::Value() { return Range(0.0f, 1.0f); }
