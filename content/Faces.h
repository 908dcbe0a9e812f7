#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/Expression.h"

// The eight faces of the characters, drawn on clear textures and laid on a quad in front
// of the head, so one set serves every skin tone. Kids get big round eyes; adults a
// slightly smaller, calmer set. Drawn once per style and shared.
struct FaceStyle {
    bool lashes = false;   // three lashes on each eye
    bool adult = false;    // smaller eyes and thinner brows
};

// 256 x 256, transparent where the head shows through.
std::shared_ptr<Texture2D> FaceTexture(Expression e, FaceStyle style = {});
// A transparent material showing FaceTexture, shared by every face of that style.
MaterialPtr FaceMaterial(Expression e, FaceStyle style = {});
const char* ExpressionName(Expression e);
