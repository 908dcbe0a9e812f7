#include "platform/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

glm::ivec4 Intersect(glm::ivec4 a, glm::ivec4 b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

glm::vec2 Project(const glm::mat4& m, glm::vec2 p) {
    glm::vec4 h = m * glm::vec4(p, 0, 1);
    return std::abs(h.w) > 1e-8f ? glm::vec2(h) / h.w : glm::vec2(h);
}
}  // namespace

void UiRenderer::Collect(int width, int height, bool canvases, const std::string& overlayLabel, FrameDamage& damage) {
    damage_ = &damage;
    width_ = width;
    height_ = height;
    layers_.clear();
    pieces_.clear();
    vertices_.clear();
    indices_.clear();
    if (canvases) {
        Canvas::UpdateAllLayouts();
        for (Canvas* layer : Canvas::SortedLayers()) CollectLayer(*layer, width, height);
    }
    if (!overlayLabel.empty()) CollectOverlayLabel(overlayLabel, width, height);
    damage_ = nullptr;
}

void UiRenderer::Draw(std::optional<glm::ivec4> only) {
    if (pieces_.empty()) return;
    auto& batch = gl_.batch();
    auto& program = gl_.spriteProgram();
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    size_t layer = layers_.size();
    for (const Piece& p : pieces_) {
        if (p.layer != layer) {
            layer = p.layer;
            batch.Flush();
            if (layers_[layer].screenSpace) {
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
            batch.Begin(program, layers_[layer].toClip);
        }
        std::optional<glm::ivec4> clip = p.clip;
        if (only) {
            clip = clip ? Intersect(*clip, *only) : *only;
            if (clip->z <= 0 || clip->w <= 0) continue;
        }
        batch.SetScissor(clip);
        batch.SetTexture(p.texture);
        batch.Add(vertices_.data() + p.firstVertex, p.vertexCount, indices_.data() + p.firstIndex, p.indexCount);
    }
    batch.Flush();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void UiRenderer::AddPiece(std::optional<glm::ivec4> clip, GLuint texture, uint64_t stamp,
                          const SpriteBatch::Vertex* v, size_t vertexCount, const uint32_t* indices,
                          size_t indexCount) {
    Piece p{layers_.size() - 1, clip, texture, static_cast<uint32_t>(vertices_.size()),
            static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(indices_.size()),
            static_cast<uint32_t>(indexCount)};
    vertices_.insert(vertices_.end(), v, v + vertexCount);
    indices_.insert(indices_.end(), indices, indices + indexCount);
    pieces_.push_back(p);

    const Layer& layer = layers_.back();
    FrameDamage::Fingerprint f;
    f.Add(layer.screenSpace).Add(layer.toClip).Add(texture).Add(stamp).Add(clip.has_value());
    if (clip) f.Add(*clip);
    f.Bytes(v, vertexCount * sizeof(SpriteBatch::Vertex)).Bytes(indices, indexCount * sizeof(uint32_t));
    if (!layer.screenSpace) {
        damage_->AddEverywhere(f.value());
        return;
    }
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i < vertexCount; ++i) {
        glm::vec4 q = v[i].position;
        glm::vec2 s = std::abs(q.w) > 1e-8f ? glm::vec2(q) / q.w : glm::vec2(q);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    FrameDamage::Box box = FrameDamage::Around(lo, hi, 1, width_, height_);
    if (clip) box = FrameDamage::Intersect(box, *clip);
    damage_->Add(f.value(), box);
}

void UiRenderer::CollectOverlayLabel(const std::string& text, int width, int height) {
    if (!gl_.text().ok()) return;
    TextTextureCache::Request req;
    req.text = text;
    req.bold = true;
    req.lineHeight = std::max(TextRasterizer::MinLineHeight, height / 40);
    req.alignX = 0;
    const TextTextureCache::Entry& e = gl_.textTextures().Get(req, gl_.frame());
    if (!e.texture) return;
    glm::mat4 toClip(1);
    toClip[0][0] = 2.0f / static_cast<float>(std::max(width, 1));
    toClip[1][1] = 2.0f / static_cast<float>(std::max(height, 1));
    toClip[2][2] = 0;
    toClip[3] = glm::vec4(-1, -1, 0, 1);
    layers_.push_back({toClip, true});
    float pad = static_cast<float>(req.lineHeight) * 0.3f;
    float x0 = pad, y1 = static_cast<float>(height) - pad;
    float x1 = x0 + e.width, y0 = y1 - e.height;
    const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
    Color strip(0, 0, 0, 0.6f), white = Colors::White;
    SpriteBatch::Vertex back[4] = {{{x0 - pad, y0 - pad, 0, 1}, {0, 0}, strip},
                                   {{x0 - pad, y1 + pad, 0, 1}, {0, 1}, strip},
                                   {{x1 + pad, y1 + pad, 0, 1}, {1, 1}, strip},
                                   {{x1 + pad, y0 - pad, 0, 1}, {1, 0}, strip}};
    AddPiece(std::nullopt, gl_.textures().White(), 0, back, 4, idx, 6);
    SpriteBatch::Vertex label[4] = {{{x0, y0, 0, 1}, {0, 0}, white},
                                    {{x0, y1, 0, 1}, {0, 1}, white},
                                    {{x1, y1, 0, 1}, {1, 1}, white},
                                    {{x1, y0, 0, 1}, {1, 0}, white}};
    AddPiece(std::nullopt, e.texture, e.stamp, label, 4, idx, 6);
}

std::optional<glm::ivec4> UiRenderer::ClipBox(const Graphic& g, std::optional<glm::ivec4> box) const {
    for (RectTransform* clip : g.ClippingRects()) {
        glm::ivec4 b = PixelBox(clip->ScreenBounds());
        box = box ? Intersect(*box, b) : b;
    }
    return box;
}

void UiRenderer::CollectLayer(Canvas& layer, int width, int height) {
    Canvas* root = layer.rootCanvas();
    bool screenSpace = root->renderMode == RenderMode::ScreenSpaceOverlay;

    // Screen pixels (homogeneous) to clip space; screen-space UI is flat, so depth is dropped.
    float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
    glm::mat4 pixelToClip(1);
    pixelToClip[0][0] = 2.0f / w;
    pixelToClip[1][1] = 2.0f / h;
    pixelToClip[3] = glm::vec4(-1, -1, 0, 1);
    if (screenSpace) pixelToClip[2][2] = 0;
    layers_.push_back({pixelToClip, screenSpace});

    std::optional<glm::ivec4> layerBox;
    if (screenSpace) layerBox = PixelBox(root->pixelRect());

    graphics_.clear();
    layer.CollectGraphics(graphics_);
    for (Graphic* g : graphics_) {
        if (!g || !g->IsPainted()) continue;
        glm::mat4 localToScreen;
        if (!UiSpace::LocalToScreen(g->gameObject(), localToScreen)) continue;
        std::optional<glm::ivec4> clip = ClipBox(*g, layerBox);
        if (clip && (clip->z <= 0 || clip->w <= 0)) continue;

        if (auto* text = dynamic_cast<Text*>(g)) {
            CollectText(*text, localToScreen, screenSpace, clip);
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
        uint64_t stamp = 0;
        if (auto* image = dynamic_cast<Image*>(g); image && image->sprite)
            texture = gl_.textures().Get(image->sprite.texture, gl_.frame(), &stamp);
        scratch_.clear();
        scratch_.reserve(mesh_.vertices.size());
        for (const UiVertex& v : mesh_.vertices)
            scratch_.push_back({localToScreen * glm::vec4(v.position, 0, 1), v.uv, v.color});
        AddPiece(clip, texture, stamp, scratch_.data(), scratch_.size(), mesh_.indices.data(), mesh_.indices.size());
        ++gl_.mutableStats().graphicsDrawn;
    }
}

void UiRenderer::CollectText(const Text& t, const glm::mat4& m, bool screenSpace, std::optional<glm::ivec4> clip) {
    if (t.text.empty() || t.DrawColor().a <= 0 || !gl_.text().ok()) return;
    auto* rt = t.rectTransform();
    if (!rt) return;
    Rect r = rt->GetRect();
    // Pixels per local unit where the label is, so it is rasterised at its on-screen size.
    glm::vec2 c = r.center();
    float sx = glm::length(Project(m, c + glm::vec2(0.5f, 0)) - Project(m, c - glm::vec2(0.5f, 0)));
    float sy = glm::length(Project(m, c + glm::vec2(0, 0.5f)) - Project(m, c - glm::vec2(0, 0.5f)));
    if (!(sx > 1e-4f) || !(sy > 1e-4f) || !std::isfinite(sx) || !std::isfinite(sy)) return;

    int lineHeight = static_cast<int>(std::lround(t.fontSize * sy));
    int boxW = static_cast<int>(std::lround(r.width * sx)), boxH = static_cast<int>(std::lround(r.height * sy));
    if (t.bestFit) {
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
    req.wrapWidth = t.wrap ? std::max(boxW, 1) : 0;
    req.lineSpacing = t.lineSpacing;
    req.alignX = n.x;
    const TextTextureCache::Entry& e = gl_.textTextures().Get(req, gl_.frame());
    if (!e.texture) return;

    // The block's point at the alignment meets the rect's point at the alignment.
    glm::vec2 size(e.width / sx, e.height / sy);
    glm::vec2 anchor = r.min() + n * r.size();
    glm::vec2 origin = anchor - n * size;
    bool axisAligned = std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f;
    if (screenSpace && axisAligned) {
        // Whole pixels keep the glyphs sharp.
        glm::vec2 p = Project(m, origin);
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
    AddPiece(clip, e.texture, e.stamp, v, 4, idx, 6);
    ++gl_.mutableStats().textsDrawn;
}
