#pragma once
#include <cstdint>
#include <glm/vec4.hpp>

// Linear RGBA in [0, 1]; a plain vector so tweens and shaders treat it like any other value.
using Color = glm::vec4;

inline Color ColorHex(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
inline constexpr Color Blue{0, 0, 1, 1};
inline constexpr Color Yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f, 1};
}  // namespace Colors
