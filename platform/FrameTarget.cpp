#include "platform/FrameTarget.h"

#include <algorithm>

#include "engine/Log.h"

namespace {
// A frame buffer with a colour and a depth-stencil render buffer of w x h (multisampled when
// samples > 1). False, with nothing left behind, when the driver refuses the combination.
bool MakeBuffer(int w, int h, int samples, GLuint& fbo, GLuint& color, GLuint& depth) {
    auto makeRb = [&](GLenum format) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
        else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
        return rb;
    };
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    color = makeRb(GL_RGBA8);
    depth = makeRb(GL_DEPTH24_STENCIL8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    return false;
}
}  // namespace

void FrameTarget::Release() {
    GLuint fbos[] = {drawFbo_, keptFbo_, sceneFbo_};
    GLuint rbs[] = {drawColor_, drawDepth_, keptColor_, keptDepth_, sceneColor_, sceneDepth_};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    drawFbo_ = drawColor_ = drawDepth_ = keptFbo_ = keptColor_ = keptDepth_ = 0;
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    width_ = height_ = samples_ = sceneWidth_ = sceneHeight_ = 0;
    ready_ = false;
    hasFrame_ = false;
}

bool FrameTarget::Ensure(int width, int height, int samples, float sceneScale) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    sceneScale = std::clamp(sceneScale, 0.25f, 1.0f);
    if (ready_ && width == width_ && height == height_ && samples == requestedSamples_ &&
        sceneScale == requestedScale_)
        return true;
    Release();
    requestedSamples_ = samples;
    requestedScale_ = sceneScale;
    width_ = width;
    height_ = height;

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int s = std::min(samples, static_cast<int>(maxSamples));
    // Multisampling is a nicety: without it, draw straight into the kept buffer.
    if (s > 1 && MakeBuffer(width, height, s, drawFbo_, drawColor_, drawDepth_)) samples_ = s;
    if (samples_ <= 1 && sceneScale < 1) {
        int sw = std::max(1, static_cast<int>(width * sceneScale + 0.5f));
        int sh = std::max(1, static_cast<int>(height * sceneScale + 0.5f));
        // Drawing the scene smaller only saves time: when refused, it is drawn at full size.
        if (MakeBuffer(sw, sh, 1, sceneFbo_, sceneColor_, sceneDepth_)) {
            sceneWidth_ = sw;
            sceneHeight_ = sh;
        }
    }
    // With a smaller scene the frame usually goes straight onto the window: the kept buffer
    // waits until a frame is read back (at 1080 x 1920 it is 16 MB).
    if (!sceneFbo_ && !MakeKept()) {
        Release();
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ready_ = true;
    ++generation_;
    return true;
}

bool FrameTarget::MakeKept() {
    if (keptFbo_) return true;
    if (MakeBuffer(width_, height_, 1, keptFbo_, keptColor_, keptDepth_)) return true;
    Log::Error("The renderer cannot create its frame buffer");
    return false;
}

void FrameTarget::BindForScene() {
    if (!sceneFbo_) {
        BindForDrawing();
        return;
    }
    keptCurrent_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
}

void FrameTarget::EndScene(bool keepDepth) {
    if (!sceneFbo_) return;
    glDisable(GL_SCISSOR_TEST);   // a blit is clipped by it
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, direct_ ? output_ : keptFbo_);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    if (keepDepth)
        glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_,
                          GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    BindForDrawing();
    if (!keepDepth) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

void FrameTarget::SetDirectOutput(GLuint framebuffer, bool direct) {
    direct_ = direct && sceneFbo_ && !drawFbo_;
    output_ = framebuffer;
}

void FrameTarget::BindForDrawing() {
    keptCurrent_ = false;
    if (!direct_ && !drawFbo_ && !MakeKept()) direct_ = true;   // still shown, only not readable
    glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? output_ : drawFbo_ ? drawFbo_ : keptFbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::Finish(GLuint windowFramebuffer) {
    if (direct_) {
        // Already on the window; the kept buffer is filled only when a frame is read.
        glBindFramebuffer(GL_FRAMEBUFFER, output_);
        hasFrame_ = true;
        keptCurrent_ = false;
        return;
    }
    if (!keptFbo_) return;
    // One copy a frame: a multisampled drawing resolves straight onto the window (and into
    // the kept buffer only when a frame is read back); a plain one is copied from the kept buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_ ? drawFbo_ : keptFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, windowFramebuffer);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer);
    hasFrame_ = true;
    keptCurrent_ = !drawFbo_;
}

bool FrameTarget::Read(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!hasFrame_ || !keptFbo_) return false;
    if (!keptCurrent_ && !drawFbo_) return false;   // drawn straight onto the window: draw it again
    if (!keptCurrent_) {
        // The multisampled buffer still holds the last frame until the next one is drawn.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        keptCurrent_ = true;
    }
    width = width_;
    height = height_;
    rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}
