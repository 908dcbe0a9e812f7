#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/Ref.h"
#include "engine/camera/CameraBlend.h"

class Camera;
class CameraBrain;
class Object;

// Small scene helpers the task levels, their tools and their bots share.

// The camera the player looks through: the game's main camera, else the scene's.
Camera* ViewCamera();
// Whether the object exists and is active in the hierarchy.
bool Live(const Object* o);
// The screen centre of a UI object, in pointer pixels; {0, 0} without a rect.
glm::vec2 UiCentreOf(const Object* o);
// Switches every object of the list on or off.
void SetAllActive(const std::vector<Ref<Object>>& list, bool on);
// A screen point as the state dump writes it: [x, y].
nlohmann::json JsonPoint(glm::vec2 p);
// Adds the brain's blend from one view to another unless it has one already.
void AddCameraBlend(CameraBrain& brain, const std::string& from, const std::string& to, CameraBlend blend);
