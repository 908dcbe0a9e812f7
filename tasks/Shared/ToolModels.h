#pragma once
#include <memory>

#include "engine/Template.h"

class Button;
class Image;
class Object;
class ParticleSystem;
class Texture2D;

// The authored look of the aim-and-shoot tools, built from primitives: view models that
// hang in front of the view node, the projectile, sparks, spray puffs, the reticle and the
// fill bar. Models start hidden; the tools show them when switched on.
namespace ToolModels {

// The stun gun, low on the right of the view; its "Shoot" animation is the kick.
Object* StunGunModel(Object& view);
// The stun gun's muzzle anchor inside the gun model.
Object* Muzzle(Object& gunModel);
// The glowing orb the gun fires (hidden).
Object* StunOrb(Object& parent);
// Blue sparks of a discharge (a one-off burst, replayed on each hit).
ParticleSystem* Sparks(Object& parent);
// The extinguisher, low on the right; "Spray" shakes it while held, "Shoot" is the recoil.
Object* ExtinguisherModel(Object& view);
Object* Nozzle(Object& extinguisherModel);
// One spray puff: a soft white ball.
Template SprayBall();
// The aim mark at the screen's centre, a little above it (hidden).
Object* Reticle(Object* ui);
// A labelled bar with a filled image (hidden): the extinguisher's progress.
struct FillBar {
    Object* bar = nullptr;
    Image* filler = nullptr;
};
FillBar SprayBar(Object* ui, float yFromTop);
// The spray's icon on its choice button: a white cloud.
std::shared_ptr<Texture2D> SprayCloudIcon();
// Dresses a tool's choice button: the icon at its left, the label moved clear of it, and
// an "AD" badge over the icon ("AdIcon", hidden or shown by the level from the flags).
void ToolButtonIcons(Button* button, std::shared_ptr<Texture2D> icon);

}  // namespace ToolModels
