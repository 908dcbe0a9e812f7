#pragma once
#include <optional>

#include <glm/vec2.hpp>

class Object;

// Where an object is on screen, in pointer pixels: the centre of a UI element's rectangle
// (when its canvas is drawn), or an object's world position (its collider's centre when it
// has one) seen through the main camera. None when it is off screen or behind the camera.
std::optional<glm::vec2> LocateOnScreen(const Object* object);
