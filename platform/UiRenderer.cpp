/*
 * Transforms UI vertices on the CPU into homogeneous screen pixels and queues them in the shared
 * sprite batch, whose matrix then maps pixels to clip space. Draw sets the blend state, updates
 * the layouts and passes each canvas to DrawLayer, which works out the clip box and sends labels
 * to DrawText and other graphics through mesh_. Queued triangles are drawn with the GL state in
 * force at the flush, so state changes must come after flushing what was queued under the old
 * state. mesh_ and graphics_ are scratch storage, refilled as drawing proceeds.
 */
#include "platform/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSpace.h"
#include "platform/GlRenderer.h"

namespace {
// Pixel box (x, y, w, h) of a float rect, grown to whole pixels.
glm::ivec4 PixelBox(const Rect& r) {
    // Low edges round down and high edges up, so partly covered pixels stay inside: x 10.4 with
    // width 5.2 covers 10 to 16, a width of 6.
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Disjoint boxes give size 0, not a negative one: 0 to 10 against 20 to 30 gives x0 = 20, x1 = 10
// and width 0. DrawLayer skips graphics with such a box.
glm::ivec4 Intersect(glm::ivec4 a, glm::ivec4 b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Applies the perspective divide. When w is almost zero the undivided point is returned, which
// avoids dividing by zero.
glm::vec2 Project(const glm::mat4& m, glm::vec2 p) {
    glm::vec4 h = m * glm::vec4(p, 0, 1);
    return std::abs(h.w) > 1e-8f ? glm::vec2(h) / h.w : glm::vec2(h);
}
}  // namespace

void UiRenderer::Draw(int width, int height) {
    // The label quads run clockwise with y up, and a mirrored transform reverses the winding, so
    // culling could remove visible UI.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would give just 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Must precede the layers, which read the rects that the layouts set.
    Canvas::UpdateAllLayouts();
    for (Canvas* layer : Canvas::SortedLayers()) DrawLayer(*layer, width, height);
    gl_.batch().Flush();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Sets its own matrix, scissor and blend state and flushes at the end, so it does not depend on
// Draw having run. Call it after Draw for the label to lie on top.
void UiRenderer::DrawOverlayLabel(const std::string& text, int width, int height) {
    if (!gl_.text().ok()) return;
    TextTextureCache::Request req;
    req.text = text;
    req.bold = true;
    // A 1920 pixel high window gives 48 pixel text; at 120 the result of 3 is raised to the
    // minimum of 4.
    req.lineHeight = std::max(TextRasterizer::MinLineHeight, height / 40);
    req.alignX = 0;
    const TextTextureCache::Entry& e = gl_.textTextures().Get(req, gl_.frame());
    if (!e.texture) return;
    glm::mat4 toClip(1);
    // Maps 0 to width onto -1 to 1: in a 1080 pixel window x = 540 becomes 1 - 1 = 0. The max
    // keeps a zero-sized window from dividing by zero.
    toClip[0][0] = 2.0f / static_cast<float>(std::max(width, 1));
    toClip[1][1] = 2.0f / static_cast<float>(std::max(height, 1));
    toClip[2][2] = 0;
    toClip[3] = glm::vec4(-1, -1, 0, 1);
    float pad = static_cast<float>(req.lineHeight) * 0.3f;
    // y grows upwards here, so the block hangs down from y1, and the strip's extra pad reaches
    // exactly to the window's top left corner.
    float x0 = pad, y1 = static_cast<float>(height) - pad;
    float x1 = x0 + e.width, y0 = y1 - e.height;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    auto& batch = gl_.batch();
    gl_.spriteProgram().Use();
    batch.Begin(gl_.spriteProgram(), toClip);
    batch.SetScissor(std::nullopt);
    const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
    Color strip(0, 0, 0, 0.6f), white = Colors::White;
    SpriteBatch::Vertex back[4] = {{{x0 - pad, y0 - pad, 0, 1}, {0, 0}, strip},
                                   {{x0 - pad, y1 + pad, 0, 1}, {0, 1}, strip},
                                   {{x1 + pad, y1 + pad, 0, 1}, {1, 1}, strip},
                                   {{x1 + pad, y0 - pad, 0, 1}, {1, 0}, strip}};
    // With the depth test off, order decides what is on top, so the strip is queued before the
    // text.
    batch.SetTexture(gl_.textures().White());
    batch.Add(back, 4, idx, 6);
    // v = 0 belongs to the bottom edge because text images are stored bottom row first.
    SpriteBatch::Vertex label[4] = {{{x0, y0, 0, 1}, {0, 0}, white},
                                    {{x0, y1, 0, 1}, {0, 1}, white},
                                    {{x1, y1, 0, 1}, {1, 1}, white},
                                    {{x1, y0, 0, 1}, {1, 0}, white}};
    batch.SetTexture(e.texture);
    batch.Add(label, 4, idx, 6);
    batch.Flush();
    glDisable(GL_BLEND);
}

// An empty optional means no clipping, so the first clip rect is then taken as it is and later
// ones can just shrink it. Scissor boxes are axis-aligned, so a rotated clip rect acts through its
// screen bounds.
std::optional<glm::ivec4> UiRenderer::ClipBox(const Graphic& g, std::optional<glm::ivec4> box) const {
    for (RectTransform* clip : g.ClippingRects()) {
        glm::ivec4 b = PixelBox(clip->ScreenBounds());
        box = box ? Intersect(*box, b) : b;
    }
    return box;
}

void UiRenderer::DrawLayer(Canvas& layer, int width, int height) {
    // The render mode comes from the root, so a nested canvas is drawn in the same mode as the
    // canvas that holds it.
    Canvas* root = layer.rootCanvas();
    bool screenSpace = root->renderMode == RenderMode::ScreenSpaceOverlay;
    auto& batch = gl_.batch();
    auto& program = gl_.spriteProgram();

    // Screen pixels (homogeneous) to clip space; screen-space UI is flat, so depth is dropped.
    float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
    pixelToClip_ = glm::mat4(1);
    pixelToClip_[0][0] = 2.0f / w;
    pixelToClip_[1][1] = 2.0f / h;
    // The -1 is multiplied by the vertex's own w, so the mapping holds before the perspective
    // divide: on a 1080 pixel width, x = 1080 with w = 2 gives 2 - 2 = 0, the centre, just as 1080
    // / 2 = 540 would.
    pixelToClip_[3] = glm::vec4(-1, -1, 0, 1);
    if (screenSpace) pixelToClip_[2][2] = 0;

    // Anything still queued must be drawn before the depth state changes below.
    batch.Flush();
    if (screenSpace) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
        // World-space UI is hidden behind nearer scene geometry, and pulled forward a
        // little so it never fights the surface it is placed on.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    }
    program.Use();
    batch.Begin(program, pixelToClip_);
    std::optional<glm::ivec4> layerBox;
    if (screenSpace) layerBox = PixelBox(root->pixelRect());

    graphics_.clear();
    layer.CollectGraphics(graphics_);
    std::vector<SpriteBatch::Vertex> verts;
    for (Graphic* g : graphics_) {
        if (!g || !g->IsPainted()) continue;
        glm::mat4 localToScreen;
        if (!UiSpace::LocalToScreen(g->gameObject(), localToScreen)) continue;
        std::optional<glm::ivec4> clip = ClipBox(*g, layerBox);
        if (clip && (clip->z <= 0 || clip->w <= 0)) continue;
        // Set before the text branch, because DrawText queues into the same batch without setting
        // a clip of its own.
        batch.SetScissor(clip);

        if (auto* text = dynamic_cast<Text*>(g)) {
            DrawText(*text, localToScreen, screenSpace);
            continue;
        }
        mesh_.Clear();
        g->PopulateMesh(mesh_);
        if (mesh_.indices.empty()) continue;
        // Fully clear graphics (a faded-out overlay, a hit area) leave every pixel as it was:
        // blending them over the whole screen would cost a software renderer a frame's share.
        if (std::all_of(mesh_.vertices.begin(), mesh_.vertices.end(), [](const UiVertex& v) { return v.color.a <= 0; }))
            continue;
        GLuint texture = gl_.textures().White();
        if (auto* image = dynamic_cast<Image*>(g); image && image->sprite)
            texture = gl_.textures().Get(image->sprite.texture, gl_.frame());
        verts.clear();
        verts.reserve(mesh_.vertices.size());
        // Positions keep their w undivided, so the GPU interpolates uv and colour correctly on
        // tilted world-space canvases.
        for (const UiVertex& v : mesh_.vertices)
            verts.push_back({localToScreen * glm::vec4(v.position, 0, 1), v.uv, v.color});
        batch.SetTexture(texture);
        batch.Add(verts.data(), verts.size(), mesh_.indices.data(), mesh_.indices.size());
        ++gl_.mutableStats().graphicsDrawn;
    }
    // The next layer may need another depth state, so this one's triangles are drawn now.
    batch.Flush();
}

// Finds the on-screen scale, picks a pixel line height, fetches the cached texture and then sizes
// its quad back in local units, so one texture pixel covers about one screen pixel.
void UiRenderer::DrawText(const Text& t, const glm::mat4& m, bool screenSpace) {
    if (t.text.empty() || t.DrawColor().a <= 0 || !gl_.text().ok()) return;
    auto* rt = t.rectTransform();
    if (!rt) return;
    Rect r = rt->GetRect();
    // Pixels per local unit where the label is, so it is rasterised at its on-screen size.
    glm::vec2 c = r.center();
    // Two points half a unit either side of the centre are one local unit apart, so their distance
    // in pixels is the scale. Under perspective the scale varies over the label, and the centre's
    // value serves for the whole.
    float sx = glm::length(Project(m, c + glm::vec2(0.5f, 0)) - Project(m, c - glm::vec2(0.5f, 0)));
    float sy = glm::length(Project(m, c + glm::vec2(0, 0.5f)) - Project(m, c - glm::vec2(0, 0.5f)));
    // Written as !(a > b) so that NaN is rejected too; sx and sy are divisors further down.
    if (!(sx > 1e-4f) || !(sy > 1e-4f) || !std::isfinite(sx) || !std::isfinite(sy)) return;

    int lineHeight = static_cast<int>(std::lround(t.fontSize * sy));
    int boxW = static_cast<int>(std::lround(r.width * sx)), boxH = static_cast<int>(std::lround(r.height * sy));
    if (t.bestFit) {
        // Capped at fontSize so the lower bound does not exceed the upper one: best fit can shrink
        // the text but not enlarge it.
        int minHeight = static_cast<int>(std::lround(std::min(t.minFontSize, t.fontSize) * sy));
        lineHeight = gl_.textTextures().FitLineHeight(t.text, t.bold, minHeight, lineHeight, t.wrap, boxW, boxH,
                                                      t.lineSpacing, gl_.frame());
    }
    if (lineHeight < TextRasterizer::MinLineHeight) return;   // too small to read
    glm::vec2 n = Text::AlignmentPoint(t.alignment);
    TextTextureCache::Request req;
    req.text = t.text;
    req.bold = t.bold;
    req.lineHeight = lineHeight;
    // At least 1, because 0 would mean no wrapping to the rasteriser.
    req.wrapWidth = t.wrap ? std::max(boxW, 1) : 0;
    req.lineSpacing = t.lineSpacing;
    req.alignX = n.x;
    const TextTextureCache::Entry& e = gl_.textTextures().Get(req, gl_.frame());
    if (!e.texture) return;

    // The block's point at the alignment meets the rect's point at the alignment.
    glm::vec2 size(e.width / sx, e.height / sy);
    glm::vec2 anchor = r.min() + n * r.size();
    // In a rect from 0 to 100, a 48 unit wide block centred at n.x = 0.5 has its anchor at 50 and
    // its origin at 50 - 24 = 26.
    glm::vec2 origin = anchor - n * size;
    // glm indexes by column, so these terms are the y part of the x axis and the x part of the y
    // axis. Both are near zero when there is no rotation or shear.
    bool axisAligned = std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f;
    if (screenSpace && axisAligned) {
        // Whole pixels keep the glyphs sharp.
        glm::vec2 p = Project(m, origin);
        // The correction is measured in pixels and divided by the scale: at sx = 1.5, moving from
        // 10.3 to 10 shifts the origin by -0.2 units.
        origin += (glm::round(p) - p) / glm::vec2(sx, sy);
    }
    Color col = t.DrawColor();
    SpriteBatch::Vertex v[4] = {
        {m * glm::vec4(origin, 0, 1), {0, 0}, col},
        {m * glm::vec4(origin.x, origin.y + size.y, 0, 1), {0, 1}, col},
        {m * glm::vec4(origin + size, 0, 1), {1, 1}, col},
        {m * glm::vec4(origin.x + size.x, origin.y, 0, 1), {1, 0}, col},
    };
    const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
    gl_.batch().SetTexture(e.texture);
    gl_.batch().Add(v, 4, idx, 6);
    ++gl_.mutableStats().textsDrawn;
}
