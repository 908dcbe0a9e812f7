#pragma once

// How the rig moves between two shots: a curve over `time` seconds.
enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

struct CameraBlend {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;   // seconds

    bool IsCut() const { return style == CameraBlendStyle::Cut || !(time > 0); }
    // Weight of the new shot at progress t (0..1, clamped).
    float Evaluate(float t) const;
};
