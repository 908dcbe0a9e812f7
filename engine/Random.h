#pragma once
#include <cstdint>
#include <random>

// The one seeded random source of the game. Integers from [min, max), floats from [min, max].
class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);   // returns min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float Value();                                    // [0, 1]
    static bool CoinToss() { return Range(0, 2) == 1; }
    static std::mt19937_64& Generator();
};
