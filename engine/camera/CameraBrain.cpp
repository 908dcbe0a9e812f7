/*
 * Drives a camera from the highest virtual camera, once a frame for each enabled brain.
 * ManualUpdate picks the shot, starts a cut or a blend when it differs from the last one, then
 * writes the resulting pose to the camera. OnEnable resets that state, so the first shot found
 * afterwards is cut to.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/camera/Camera.h"
#include "engine/ComponentRegistry.h"

namespace {
ComponentRegistry<CameraBrain>& Brains() {
    static ComponentRegistry<CameraBrain> registry;
    return registry;
}
}  // namespace

void CameraBrain::Install(Engine& engine) {
    engine.AddStage(FrameStage::CameraRig, [] {
        // The brains are gathered first, so the registry is not being walked while they update.
        std::vector<CameraBrain*> brains;
        Brains().ForEach([&](CameraBrain* b) { brains.push_back(b); });
        for (CameraBrain* b : brains) {
            if (!b->IsActiveAndEnabled()) continue;
            b->ManualUpdate(b->ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
        }
    });
}

void CameraBrain::OnEnable() {
    // Start afresh: the next update cuts to the live shot (see the class comment).
    live_.reset();
    blendFrom_.reset();
    blending_ = false;
    cutNext_ = true;
    Brains().Add(this);
}

void CameraBrain::OnDisable() {
    // IsBlending is false at once, while live_ stays as it was until the next enable.
    blending_ = false;
    Brains().Remove(this);
}

CameraBrain::~CameraBrain() { Brains().Remove(this); }

Camera* CameraBrain::OutputCamera() const { return GetComponent<Camera>(); }

CameraBlend CameraBrain::BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const {
    const std::string none;
    const std::string& fromName = from ? from->gameObject()->name : none;
    const std::string& toName = to ? to->gameObject()->name : none;
    int bestScore = 0;
    CameraBlend chosen = defaultBlend;
    for (const CustomBlend& c : customBlends) {
        // A null shot matches only an empty name, so an entry naming a source is skipped when
        // there is none.
        bool fromOk = c.from.empty() || (from && c.from == fromName);
        bool toOk = c.to.empty() || (to && c.to == toName);
        if (!fromOk || !toOk) continue;
        // A named pair beats a named source, which beats a named target, which beats any-to-any.
        int score = 1 + (c.from.empty() ? 0 : 2) + (c.to.empty() ? 0 : 1);
        // Scores run from 1 for any-to-any to 4 for a named pair. The strict comparison lets the
        // earlier of two equal entries win.
        if (score > bestScore) bestScore = score, chosen = c.blend;
    }
    return chosen;
}

CameraBrain::Pose CameraBrain::PoseOf(const VirtualCamera& v) {
    const Transform& t = v.transform();
    return {t.Position(), t.Rotation(), v.fieldOfView};
}

CameraBrain::Pose CameraBrain::CameraPose(const Camera& cam) const {
    const Transform& t = cam.transform();
    return {t.Position(), t.Rotation(), cam.fieldOfView};
}

void CameraBrain::Apply(Camera& cam, const Pose& pose) {
    cam.transform().SetPositionAndRotation(pose.position, pose.rotation);
    cam.fieldOfView = pose.fieldOfView;
}

void CameraBrain::ManualUpdate(float dt) {
    Camera* cam = OutputCamera();
    if (!cam) {
        Log::WarnOnce("brain-no-camera", "CameraBrain: object '" + gameObject()->Path() + "' has no Camera to drive");
        return;
    }
    VirtualCamera* best = VirtualCamera::Highest();
    // Null on the first update after enabling, or when the last update had no shot to show.
    VirtualCamera* previous = live_.get();
    if (!best) {
        // Nothing to show: the camera holds where it is.
        live_.reset();
        // Returning here leaves cutNext_ as it is, so a brain enabled with no shot live still cuts
        // to the first one.
        blendFrom_.reset();
        blending_ = false;
        return;
    }
    if (best != previous) {
        CameraBlend b = BlendBetween(previous, best);
        if (cutNext_ || b.IsCut()) {
            blending_ = false;
        } else {
            // In the middle of a blend the camera is at neither shot, so the new blend starts from
            // the camera's own pose to avoid a jump.
            if (blending_ || !previous) {
                blendFrom_.reset();
                fromPose_ = CameraPose(*cam);
            } else {
                blendFrom_ = Ref<VirtualCamera>(previous);
                fromPose_ = PoseOf(*previous);
            }
            blending_ = true;
            blend_ = b;
            blendElapsed_ = 0;   // the switch frame still shows the outgoing pose
        }
        live_ = Ref<VirtualCamera>(best);
    } else if (blending_) {
        blendElapsed_ += dt;
    }
    cutNext_ = false;

    Pose target = PoseOf(*best);
    if (!blending_) {
        Apply(*cam, target);
        return;
    }
    // Follows the outgoing shot while it exists; once it is gone, its last pose stays in use.
    if (VirtualCamera* from = blendFrom_.get()) fromPose_ = PoseOf(*from);
    // Frame steps added up as floats can fall just short of the full time, hence the small
    // allowance.
    if (blendElapsed_ >= blend_.time - static_cast<float>(kTimeEpsilon)) {
        blending_ = false;
        blendFrom_.reset();
        Apply(*cam, target);
        return;
    }
    // Halfway through the default 2 s ease in-out, t = 0.5 gives 0.25 x 2 = 0.5, an even mix.
    float w = blend_.Evaluate(blendElapsed_ / blend_.time);
    Pose p;
    p.position = glm::mix(fromPose_.position, target.position, w);
    p.rotation = glm::normalize(glm::slerp(fromPose_.rotation, target.rotation, w));
    p.fieldOfView = glm::mix(fromPose_.fieldOfView, target.fieldOfView, w);
    Apply(*cam, p);
}
