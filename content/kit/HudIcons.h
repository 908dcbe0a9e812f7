#pragma once
#include <memory>

#include "engine/render/Texture2D.h"

// Drawn HUD icons (white on clear, tinted by the image colour), made once.
namespace HudIcons {
std::shared_ptr<Texture2D> Bell();   // a school bell with its clapper
std::shared_ptr<Texture2D> Gear();   // the settings cog
std::shared_ptr<Texture2D> Coin();   // a gold dollar coin (coloured)
std::shared_ptr<Texture2D> Spinner();   // a ring of dots fading round, turned while something loads
std::shared_ptr<Texture2D> Star();      // a five-pointed star
}  // namespace HudIcons
