#include "platform/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <glm/gtc/type_ptr.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/camera/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneDrawables.h"
#include "engine/ui/Canvas.h"
#include "platform/FrameDamage.h"
#include "platform/Shaders.h"
#include "platform/UiRenderer.h"
#include "platform/WebPage.h"

struct GlRenderer::Item {
    enum class Kind { Mesh, Line, Particles } kind;
    Component* component;
    const Mesh* mesh = nullptr;
    std::shared_ptr<const void> owner;
    const Material* material = nullptr;
    glm::mat4 model{1};
    float depth = 0;   // distance along the camera's forward, for back-to-front sorting
    // Made once the frame's draws are known:
    const GpuMeshCache::Entry* gpu = nullptr;   // meshes
    GLuint mainTexture = 0, maskTexture = 0;     // meshes (mask 0: none); sprites use mainTexture
    bool additive = false;                       // particles
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;   // sprites, in spriteVertices_
    FrameDamage::Box box{};                      // the scene's pixels it can touch
};

namespace {
bool Visible(const Component* c, int cullingMask) {
    const Object* o = c->gameObject();
    if (!c->enabled() || !o || !o->activeInHierarchy() || o->destroyRequested()) return false;
    return o->layer < 0 || o->layer > 31 || ((cullingMask >> o->layer) & 1) != 0;
}

// The default light when a scene has none: from above, over the viewer's left shoulder.
const glm::vec3 kDefaultLightDirection = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));


// UI placed in the world is hidden by nearer scene geometry, so it needs the scene's depth.
bool HasWorldSpaceCanvas() {
    for (Canvas* c : Canvas::SortedLayers())
        if (c->rootCanvas()->renderMode != RenderMode::ScreenSpaceOverlay) return true;
    return false;
}
}  // namespace

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::IsSoftwareRenderer(const std::string& name) {
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

std::string GlRenderer::RendererName() {
    std::string unmasked = WebPage::UnmaskedRenderer();   // empty outside a browser
    if (!unmasked.empty()) return unmasked;
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool GlRenderer::Init(bool gles, int samples, std::string& error) {
    gles_ = gles;
    samples_ = samples;
    const std::string name = RendererName();
    if (const char* forced = std::getenv("CLASSACT_SAMPLES")) {
        samples_ = std::max(0, std::atoi(forced));   // for comparing looks and costs
    } else if (samples_ > 1 && IsSoftwareRenderer(name)) {
        // A CPU rasteriser shades every sample: multisampling would cost most of the frame.
        samples_ = 0;
        Log::Info("Multisampling is off on a software renderer");
    }
    // For comparing costs: every frame drawn whole instead of only what changed.
    if (const char* all = std::getenv("CLASSACT_REDRAW_ALL")) redrawAll_ = std::atoi(all) != 0;
    if (const char* forced = std::getenv("CLASSACT_SCENE_SCALE")) {
        sceneScale_ = static_cast<float>(std::atof(forced));   // for comparing looks and costs
    } else if (IsSoftwareRenderer(name)) {
        // A CPU rasteriser pays for every pixel it shades: the 3D scene is drawn smaller and
        // stretched, while text and the rest of the UI stay sharp at full size.
        sceneScale_ = 0.75f;
    }
    if (!(sceneScale_ > 0) || sceneScale_ > 1) sceneScale_ = 1;
    if (!mesh_.Build(Shaders::MeshVertex, Shaders::MeshFragment, gles, error)) return false;
    if (!plainMesh_.Build(Shaders::MeshVertex, std::string(Shaders::PlainColourDefine) + Shaders::MeshFragment, gles, error))
        return false;
    if (!sprite_.Build(Shaders::SpriteVertex, Shaders::SpriteFragment, gles, error)) return false;
    // Every program is built: the driver's compiler (its built-in function library alone is
    // several megabytes) can go.
    glReleaseShaderCompiler();
    if (!text_.ok()) Log::Warning("Text is not drawn: " + text_.error());
    ui_ = std::make_unique<UiRenderer>(*this);
    defaultMaterial_ = Material::Create("Default", Colors::Gray);
    return true;
}

void GlRenderer::RenderFrame(int width, int height, unsigned windowFramebuffer) {
    lastWidth_ = width;
    lastHeight_ = height;
    DrawFrame(width, height, windowFramebuffer, false);
}

bool GlRenderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (target_.Read(rgba, width, height)) return true;
    if (!target_.hasFrame()) return false;
    // The last frame went straight onto the window: draw the same scene again, kept.
    DrawFrame(lastWidth_, lastHeight_, 0, true);
    return target_.Read(rgba, width, height);
}

void GlRenderer::DrawFrame(int width, int height, unsigned windowFramebuffer, bool keptOnly) {
    ++frame_;
    stats_ = {};
    batch_.ResetStats();
    // What is gone is let go before this frame uploads anything: when one room gives way to
    // another, the driver would otherwise hold the copies of both at once.
    meshes_.Collect(frame_);
    textures_.Collect(frame_);
    textTextures_.Collect(frame_);
    if (!target_.Ensure(width, height, samples_, SceneScale(height))) return;
    // Without UI placed in the world, the window needs no depth: the stretched scene and the
    // UI go straight onto it, one full-frame copy fewer.
    const bool worldUi = HasWorldSpaceCanvas();
    target_.SetDirectOutput(windowFramebuffer, !keptOnly && !worldUi);

    Camera* camera = Camera::main();
    Color clear = camera ? camera->backgroundColor : Colors::Black;
    // The scene's draws are listed first, so that what changed in it since the last frame is
    // known before a pixel is drawn.
    sceneDamage_.Begin(target_.sceneWidth(), target_.sceneHeight());
    const bool sceneDrawn = camera && Engine::Current() && CollectScene(*camera);
    const bool ownBuffer = sceneDrawn && target_.sceneScaled();

    target_.BindForDrawing();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1);
    // A scene of its own buffer is stretched over every pixel of the frame, and the stretch
    // clears the frame's depth (or copies the scene's): the frame needs no clear of its own.
    if (!ownBuffer) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (sceneDrawn) {
        FrameDamage::Fingerprint whole;
        whole.Add(target_.generation()).Add(clear).Add(viewProjection_);
        whole.Add(lightDirection_).Add(lightColor_).Add(ambient_);
        if (redrawAll_ || !ownBuffer) sceneDamage_.Forget();
        const FrameDamage::Box changed = sceneDamage_.End(whole.value());
        // The scene's own buffer still holds the last frame's scene: only what changed in it
        // is drawn again. A scene drawn into the full frame is drawn whole.
        // Where most of it changed, all of it is drawn: a clear of the whole buffer is nearly
        // free, one inside a box is drawn like any other shape.
        const float share = static_cast<float>(FrameDamage::Area(changed)) /
                            static_cast<float>(target_.sceneWidth() * target_.sceneHeight());
        std::optional<FrameDamage::Box> only;
        if (ownBuffer && share <= 0.7f) only = changed;
        stats_.redrawnShare = only ? share : 1.0f;
        DrawScene(only, worldUi, clear);
    } else {
        sceneDamage_.Forget();   // nothing in the scene's buffer to keep
    }
    if (Engine::Current()) ui_->Draw(width, height);
    if (!overlayText_.empty()) ui_->DrawOverlayLabel(overlayText_, width, height);
    opaque_.clear();
    transparent_.clear();
    overlay_.clear();

    stats_.spriteDrawCalls = batch_.drawCalls();
    if (keptOnly) {
        target_.MarkKept();
        return;
    }
    target_.Finish(windowFramebuffer);
}

void GlRenderer::Clip(std::optional<FrameDamage::Box> box) {
    if (box) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box->x, box->y, box->z, box->w);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

bool GlRenderer::CollectScene(Camera& camera) {
    viewProjection_ = camera.ProjectionMatrix() * camera.ViewMatrix();
    glm::vec3 camPos = camera.transform().Position();
    glm::vec3 camForward = camera.transform().Forward();
    cameraRight_ = camera.transform().Right();
    cameraUp_ = camera.transform().Up();

    if (Light* light = Light::Main()) {
        glm::vec3 d = light->Direction();
        lightDirection_ = glm::length(d) > 1e-6f ? glm::normalize(d) : kDefaultLightDirection;
        lightColor_ = glm::vec3(light->color) * std::max(light->intensity, 0.0f);
        ambient_ = glm::vec3(light->ambientColor);
    } else {
        lightDirection_ = kDefaultLightDirection;
        lightColor_ = glm::vec3(1);
        ambient_ = glm::vec3(0.35f, 0.35f, 0.4f);
    }

    if (frame_ % 600 == 0)   // the bounds of meshes that are gone
        std::erase_if(bounds_, [](const auto& entry) { return entry.second.owner.expired(); });
    auto& opaque = opaque_;
    auto& transparent = transparent_;
    auto& overlay = overlay_;
    SceneDrawables::ForEach([&](Component* c, SceneDrawables::Kind kind) {
        if (kind == SceneDrawables::Kind::Mesh) {
            auto* mr = static_cast<MeshRenderer*>(c);
            if (!Visible(mr, camera.cullingMask)) return;
            const Mesh* mesh = mr->DrawMesh();
            if (!mesh || mesh->vertices.empty()) return;
            Item it{Item::Kind::Mesh, mr};
            it.mesh = mesh;
            // The renderer's own deformed copy lives as long as the renderer does.
            if (mesh == mr->mesh.get()) it.owner = mr->mesh;
            else it.owner = mr->LifeToken();
            it.material = mr->material ? mr->material.get() : defaultMaterial_.get();
            it.model = mr->transform().LocalToWorld();
            if (mesh == mr->mesh.get() && mr->lowDetailMesh && !mr->lowDetailMesh->vertices.empty() &&
                ScreenHeight(MeshBounds(*mesh, it.owner), it.model, camera) < mr->lowDetailBelowPixels) {
                mesh = it.mesh = mr->lowDetailMesh.get();
                it.owner = mr->lowDetailMesh;
            }
            const Bounds& b = MeshBounds(*mesh, it.owner);
            glm::vec3 centre = glm::vec3(it.model * glm::vec4((b.min + b.max) * 0.5f, 1));
            it.depth = glm::dot(centre - camPos, camForward);
            if (it.material->overlay) overlay.push_back(std::move(it));
            else if (it.material->transparent) transparent.push_back(std::move(it));
            else opaque.push_back(std::move(it));
        } else if (kind == SceneDrawables::Kind::Line) {
            auto* lr = static_cast<LineRenderer*>(c);
            if (!Visible(lr, camera.cullingMask) || lr->positionCount() < 2) return;
            Item it{Item::Kind::Line, lr};
            it.material = lr->material.get();
            glm::vec3 sum(0);
            auto pts = lr->WorldPositions();
            for (auto& p : pts) sum += p;
            it.depth = glm::dot(sum / static_cast<float>(pts.size()) - camPos, camForward);
            transparent.push_back(std::move(it));
        } else {
            auto* ps = static_cast<ParticleSystem*>(c);
            if (!Visible(ps, camera.cullingMask) || ps->particleCount() == 0) return;
            Item it{Item::Kind::Particles, ps};
            it.depth = glm::dot(ps->transform().Position() - camPos, camForward);
            transparent.push_back(std::move(it));
        }
    });
    // An empty scene (a splash, a menu of flat panels) keeps the cleared frame and costs no stretch.
    if (opaque.empty() && transparent.empty() && overlay.empty()) return false;

    // Nearest first, so hidden surfaces fail the depth test before they are shaded.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    std::stable_sort(overlay.begin(), overlay.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    spriteVertices_.clear();
    spriteIndices_.clear();
    for (auto* list : {&opaque, &transparent, &overlay})
        for (Item& it : *list) Prepare(it, camPos);
    return true;
}

void GlRenderer::Prepare(Item& it, const glm::vec3& cameraPosition) {
    FrameDamage::Fingerprint f;
    f.Add(it.kind);
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    bool everywhere = false;
    auto reach = [&](const glm::vec4& clip) {
        if (!(clip.w > 1e-6f)) {
            everywhere = true;   // at or behind the eye: its projection has no bounds
            return;
        }
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    };
    if (it.kind == Item::Kind::Mesh) {
        it.gpu = meshes_.Get(*it.mesh, it.owner, frame_);
        if (!it.gpu) return;   // nothing to draw
        const Material& m = *it.material;
        uint64_t mainStamp = 0, maskStamp = 0;
        it.mainTexture = textures_.Get(m.mainTexture(), frame_, &mainStamp);
        const auto& mask = m.maskTextureName.empty() ? nullptr : m.GetTexture(m.maskTextureName);
        if (mask) it.maskTexture = textures_.Get(mask, frame_, &maskStamp);
        f.Add(it.gpu->stamp).Add(it.gpu->indexCount).Add(it.model);
        f.Add(m.color).Add(m.unlit).Add(m.transparent).Add(m.overlay).Add(m.doubleSided).Add(m.maskColor);
        f.Add(m.emission.has_value()).Add(m.emission ? *m.emission : Color{});
        f.Add(m.mainTexture() != nullptr).Add(m.maskTextureName.empty());
        f.Add(it.mainTexture).Add(mainStamp).Add(it.maskTexture).Add(maskStamp);
        const Bounds& b = MeshBounds(*it.mesh, it.owner);
        const glm::mat4 toClip = viewProjection_ * it.model;
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                        (corner & 4) ? b.max.z : b.min.z);
            reach(toClip * glm::vec4(p, 1));
        }
    } else {
        BuildSprites(it, cameraPosition);
        uint64_t stamp = 0;
        if (it.kind == Item::Kind::Line) {
            it.mainTexture = it.material ? textures_.Get(it.material->mainTexture(), frame_, &stamp) : textures_.White();
        } else {
            auto* ps = static_cast<ParticleSystem*>(it.component);
            it.mainTexture = textures_.Get(ps->texture ? ps->texture : SoftDot(), frame_, &stamp);
        }
        f.Add(it.mainTexture).Add(stamp).Add(it.additive);
        f.Bytes(spriteVertices_.data() + it.firstVertex, it.vertexCount * sizeof(SpriteBatch::Vertex));
        f.Bytes(spriteIndices_.data() + it.firstIndex, it.indexCount * sizeof(uint32_t));
        for (uint32_t i = 0; i < it.vertexCount; ++i) reach(viewProjection_ * spriteVertices_[it.firstVertex + i].position);
        if (it.indexCount == 0) {
            sceneDamage_.Add(f.value(), {0, 0, 0, 0});   // draws nothing
            return;
        }
    }
    const int w = target_.sceneWidth(), h = target_.sceneHeight();
    if (everywhere) {
        it.box = {0, 0, w, h};
        sceneDamage_.AddEverywhere(f.value());
        return;
    }
    glm::vec2 size(static_cast<float>(w), static_cast<float>(h));
    it.box = FrameDamage::Around((lo * 0.5f + 0.5f) * size, (hi * 0.5f + 0.5f) * size, 2, w, h);
    sceneDamage_.Add(f.value(), it.box);
}

void GlRenderer::DrawScene(std::optional<FrameDamage::Box> only, bool worldUi, Color clear) {
    const bool scaled = target_.sceneScaled();
    if (scaled) {
        target_.BindForScene();
        Clip(only);
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    clip_ = only;
    auto touches = [&](const Item& it) { return !only || !FrameDamage::Empty(FrameDamage::Intersect(it.box, *only)); };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    mesh_.Use();
    meshProgram_ = &mesh_;
    if (!only || !FrameDamage::Empty(*only)) {
        for (const Item& it : opaque_)
            if (touches(it)) DrawMesh(it);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& it : transparent_) {
            if (!touches(it)) continue;
            if (it.kind == Item::Kind::Mesh) {
                mesh_.Use();
                meshProgram_ = &mesh_;
                DrawMesh(it);
            } else {
                DrawSprites(it);
            }
            ++stats_.transparentDrawn;
        }

        glDisable(GL_DEPTH_TEST);
        mesh_.Use();
        meshProgram_ = &mesh_;
        for (const Item& it : overlay_) {
            if (!touches(it)) continue;
            if (it.material->transparent) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            DrawMesh(it);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    clip_.reset();
    glDisable(GL_SCISSOR_TEST);
    if (scaled) target_.EndScene(worldUi);
}

void GlRenderer::UseMeshProgram(const Material& m) {
    GlProgram* p = !m.mainTexture() && m.maskTextureName.empty() ? &plainMesh_ : &mesh_;
    if (p != meshProgram_) p->Use();
    meshProgram_ = p;
}

const GlRenderer::Bounds& GlRenderer::MeshBounds(const Mesh& mesh, const std::shared_ptr<const void>& owner) {
    KnownBounds& k = bounds_[&mesh];
    const bool sameOwner = !k.owner.owner_before(owner) && !owner.owner_before(k.owner) && !k.owner.expired();
    if (!sameOwner || k.version != mesh.version() || k.vertexCount != mesh.vertices.size()) {
        k.owner = owner;
        k.version = mesh.version();
        k.vertexCount = mesh.vertices.size();
        k.bounds = {mesh.boundsMin(), mesh.boundsMax()};
    }
    return k.bounds;
}

float GlRenderer::ScreenHeight(const Bounds& bounds, const glm::mat4& model, const Camera& camera) const {
    // The bounding sphere's diameter in pixels at its distance along the view.
    glm::vec3 centre = glm::vec3(model * glm::vec4((bounds.min + bounds.max) * 0.5f, 1));
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    float radius = glm::length(bounds.max - bounds.min) * 0.5f * scale;
    float distance = glm::dot(centre - camera.transform().Position(), camera.transform().Forward());
    if (distance <= radius) return std::numeric_limits<float>::max();   // around or behind the eye
    float halfView = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return 2 * radius / (distance * halfView) * 0.5f * static_cast<float>(target_.height());
}

void GlRenderer::SetMaterial(const Material& m, bool opaque, GLuint mainTexture, GLuint maskTexture) {
    UseMeshProgram(m);
    GlProgram& mesh_ = *meshProgram_;
    glUniform4fv(mesh_.Uniform("uColor"), 1, glm::value_ptr(m.color));
    glUniform1i(mesh_.Uniform("uUnlit"), m.unlit ? 1 : 0);
    glUniform1i(mesh_.Uniform("uOpaque"), opaque ? 1 : 0);
    glm::vec3 emission = m.emission ? glm::vec3(*m.emission) : glm::vec3(0);
    glUniform3fv(mesh_.Uniform("uEmission"), 1, glm::value_ptr(emission));
    glUniform3fv(mesh_.Uniform("uLightDirection"), 1, glm::value_ptr(lightDirection_));
    glUniform3fv(mesh_.Uniform("uLightColor"), 1, glm::value_ptr(lightColor_));
    glUniform3fv(mesh_.Uniform("uAmbient"), 1, glm::value_ptr(ambient_));

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mainTexture);
    glUniform1i(mesh_.Uniform("uMainTex"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, maskTexture ? maskTexture : textures_.White());
    glUniform1i(mesh_.Uniform("uMaskTex"), 1);
    glUniform1i(mesh_.Uniform("uHasMask"), maskTexture ? 1 : 0);
    glUniform4fv(mesh_.Uniform("uMaskColor"), 1, glm::value_ptr(m.maskColor));
    glActiveTexture(GL_TEXTURE0);

    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
}

void GlRenderer::DrawMesh(const Item& it) {
    const GpuMeshCache::Entry* gpu = it.gpu;
    if (!gpu) return;
    SetMaterial(*it.material, !it.material->transparent, it.mainTexture, it.maskTexture);
    glm::mat3 linear(it.model);
    float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return;   // scaled to nothing
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // Engine meshes wind their front faces clockwise; a mirroring transform flips that.
    glFrontFace(det > 0 ? GL_CW : GL_CCW);
    GlProgram& mesh_ = *meshProgram_;
    glUniformMatrix4fv(mesh_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
    glUniformMatrix4fv(mesh_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniformMatrix3fv(mesh_.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, gpu->indexType, nullptr);
    glBindVertexArray(0);
    ++stats_.meshesDrawn;
    stats_.meshTriangles += gpu->indexCount / 3;
}

void GlRenderer::BuildSprites(Item& it, const glm::vec3& cameraPosition) {
    auto& verts = spriteVertices_;
    auto& indices = spriteIndices_;
    it.firstVertex = static_cast<uint32_t>(verts.size());
    it.firstIndex = static_cast<uint32_t>(indices.size());
    Mesh built;
    Color tint = Colors::White;
    if (it.kind == Item::Kind::Line) {
        static_cast<LineRenderer*>(it.component)->BuildMesh(cameraPosition, built);
        if (it.material) tint = it.material->color;
    } else {
        auto* ps = static_cast<ParticleSystem*>(it.component);
        ps->BuildBillboards(cameraRight_, cameraUp_, built);
        it.additive = ps->additive;
    }
    verts.reserve(verts.size() + built.vertices.size());
    for (size_t i = 0; i < built.vertices.size(); ++i) {
        Color c = (i < built.colors.size() ? built.colors[i] : Colors::White) * tint;
        glm::vec2 uv = i < built.uv.size() ? built.uv[i] : glm::vec2(0);
        verts.push_back({glm::vec4(built.vertices[i], 1), uv, c});
    }
    indices.insert(indices.end(), built.indices.begin(), built.indices.end());
    it.vertexCount = static_cast<uint32_t>(verts.size()) - it.firstVertex;
    it.indexCount = static_cast<uint32_t>(indices.size()) - it.firstIndex;
}

void GlRenderer::DrawSprites(const Item& it) {
    if (it.indexCount == 0) return;
    if (it.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    glDisable(GL_CULL_FACE);
    sprite_.Use();
    batch_.Begin(sprite_, viewProjection_);
    batch_.SetScissor(clip_);
    batch_.SetTexture(it.mainTexture);
    batch_.Add(spriteVertices_.data() + it.firstVertex, it.vertexCount, spriteIndices_.data() + it.firstIndex,
               it.indexCount);
    batch_.Flush();
    Clip(clip_);   // the batch leaves the scissor test off
    if (it.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

float GlRenderer::SceneScale(int height) const {
    if (sceneScale_ >= 1) return 1;
    // A tall frame is drawn no taller than a 960-pixel one would be: its pixels are smaller
    // than the eye tells apart on a phone.
    float cap = 960.0f * sceneScale_ / static_cast<float>(std::max(height, 1));
    return std::min(sceneScale_, std::max(cap, 0.5f));
}

const std::shared_ptr<Texture2D>& GlRenderer::SoftDot() {
    if (!softDot_) {
        // White with a smooth round falloff in alpha: the default particle.
        const int n = 64;
        softDot_ = Texture2D::Create(n, n, Colors::Clear, "SoftDot");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                softDot_->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
            }
        softDot_->Apply();
    }
    return softDot_;
}
