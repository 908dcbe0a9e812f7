#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

// The off-screen frame the renderer draws into (multisampled when asked and it can be),
// copied once onto the window; the plain colour buffer keeps the frame for screenshots
// (the window's own back buffer is undefined after a swap).
class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget() { Release(); }

    // (Re)creates the buffers for this size; `samples` 0 or 1 draws without multisampling.
    // A `sceneScale` below 1 adds a smaller buffer for the 3D scene (single-sampled frames only).
    bool Ensure(int width, int height, int samples, float sceneScale = 1);
    void BindForDrawing();
    // The scene's buffer when it is drawn smaller, else the same as BindForDrawing.
    void BindForScene();
    // Stretches the smaller scene (all of it, whatever the scissor box) over the full frame (its depth too when asked, for UI
    // placed in the world) and binds the full frame for the UI.
    void EndScene(bool keepDepth);
    bool sceneScaled() const { return sceneFbo_ != 0; }
    // With a smaller scene, the full frame may be drawn straight onto `framebuffer` (the
    // window), saving the copy; 0 draws into the kept buffer as usual. Then Read finds no
    // kept frame (keptCurrent false) until the frame is drawn again into the kept buffer.
    void SetDirectOutput(GLuint framebuffer, bool direct);
    bool keptCurrent() const { return keptCurrent_; }
    // The frame just drawn into the kept buffer (not shown) is the one to read.
    void MarkKept() {
        hasFrame_ = true;
        keptCurrent_ = true;
    }
    bool hasFrame() const { return hasFrame_; }
    // Counts the times the buffers were made: their contents are new each time.
    uint64_t generation() const { return generation_; }
    int sceneWidth() const { return sceneFbo_ ? sceneWidth_ : width_; }
    int sceneHeight() const { return sceneFbo_ ? sceneHeight_ : height_; }
    // Shows the drawing on the window with one copy (resolving it when multisampled).
    void Finish(GLuint windowFramebuffer);
    // The last finished frame (resolved on demand), bottom row first, RGBA with alpha forced opaque.
    bool Read(std::vector<uint8_t>& rgba, int& width, int& height);

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void Release();
    bool MakeKept();   // the kept buffer, made when first needed
    int width_ = 0, height_ = 0, samples_ = 0, requestedSamples_ = -1;
    GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;   // multisampled, when samples_ > 1
    GLuint keptFbo_ = 0, keptColor_ = 0, keptDepth_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;   // when the scene is drawn smaller
    int sceneWidth_ = 0, sceneHeight_ = 0;
    float requestedScale_ = 1;
    bool ready_ = false;    // the buffers for this size are made
    bool direct_ = false;   // the UI goes straight onto output_
    GLuint output_ = 0;
    bool hasFrame_ = false;
    bool keptCurrent_ = false;   // the kept buffer holds the last finished frame
    uint64_t generation_ = 0;
};
