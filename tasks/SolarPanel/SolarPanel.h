#pragma once
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/TaskPointer.h"
#include "tasks/Shared/Painting/PaintBrush.h"
#include "tasks/Shared/Painting/PaintMask.h"

class Animation;
class Text;

// A dirty panel wiped clean by holding a finger on it and moving. The dirt is a mask (green
// 0 clean to 1 full) shown through the material's "_DirtMask" slot; a brush stamped along
// the finger's path, at least kStampSpacing texels (Manhattan) apart, multiplies it down,
// and a running total tells the remaining share. The space key flips the panel over with
// its own animation ("SolarPanelFlip", "SolarPanelFlipBack"). Works wherever it is placed.
class SolarPanel : public Component {
public:
    std::shared_ptr<Texture2D> dirtMaskTextureBase;   // the starting dirt
    std::shared_ptr<Texture2D> dirtBrush;             // green: the share of dirt each texel keeps
    MaterialPtr material;                             // receives the working mask as "_DirtMask"
    Ref<Text> uiText;                                 // authored; not written here
    std::shared_ptr<Texture2D> dirtMaskTexture;       // the working mask, made at start
    bool isFlipped = false;
    Ref<Animation> solarAnimation;
    float dirtAmountTotal = 0;                        // the base mask's dirt, summed
    float dirtAmount = 0;                             // what is left, same units
    glm::ivec2 lastPaintPixelPosition{0, 0};

    static constexpr int kStampSpacing = 7;   // texels, Manhattan, between stamps
    static constexpr const char* kMaskProperty = "_DirtMask";

    void Start() override;
    void Update() override;

    // The remaining share of dirt: 1 at the start, falling towards 0 (0 for a panel that
    // started clean).
    float GetDirtAmount() const;
    // The working mask (after Start).
    const PaintMask* mask() const { return mask_ ? &*mask_ : nullptr; }

    std::string TypeName() const override { return "SolarPanel"; }

private:
    void Wipe();
    bool IsMine(const Object* hit) const;

    std::optional<PaintMask> mask_;
    PaintBrush brush_;
    TaskPointer pointer_;
    bool started_ = false;
    bool strokeStamped_ = false;   // this press has stamped already
};
