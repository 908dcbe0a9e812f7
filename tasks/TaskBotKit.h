#pragma once
#include <optional>

#include <glm/vec2.hpp>

class Object;

// Helpers for the bots: the first live (active, enabled, interactable) button under
// `root`, or none; and where an object is on screen, in pointer pixels.
Object* FirstLiveButton(Object* root);
std::optional<glm::vec2> ScreenPointOf(const Object* object);
