#pragma once
#include <glm/vec2.hpp>

#include "engine/Template.h"

// A solar panel on a little stand: a cell surface 1.2 x 0.8 m facing -z with its collider,
// dirt mask and brush, a grey back, and the flip clips on its Animation. The root carries
// the SolarPanel; "Pivot" turns when it flips.
Template SolarPanelTemplate();
inline constexpr glm::vec2 kSolarPanelSize{1.2f, 0.8f};
