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
    bool Ensure(int width, int height, int samples);
    void BindForDrawing();
    // Shows the drawing on the window with one copy (resolving it when multisampled).
    void Finish(GLuint windowFramebuffer);
    // The last finished frame (resolved on demand), bottom row first, RGBA with alpha forced opaque.
    bool Read(std::vector<uint8_t>& rgba, int& width, int& height);

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void Release();
    int width_ = 0, height_ = 0, samples_ = 0, requestedSamples_ = -1;
    GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;   // multisampled, when samples_ > 1
    GLuint keptFbo_ = 0, keptColor_ = 0, keptDepth_ = 0;
    bool hasFrame_ = false;
    bool keptCurrent_ = false;   // the kept buffer holds the last finished frame
};
