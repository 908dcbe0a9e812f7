/*
 * Shows and reports what the gesture recogniser made of each drawable object. Start registers a
 * dump section and gives the labels their idle text. Update polls the recogniser, stores a label
 * and score when a classification ends and drops them when the drawing is gone, while LateUpdate
 * places the captions under their objects. Describe reads the same stored results for the dump, so
 * a result appears there only after Update has noticed it.
 */
#include "tasks/Playground/Playground.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "engine/StateDump.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSpace.h"
#include "game/GestureRecognition.h"
#include "tasks/SolarPanel/SolarPanel.h"

namespace {
constexpr const char* kSection = "playground";

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 0.91f gives "0.91" and not "0.910000".
std::string Score(float s) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, s);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(s);
}

// The screen rectangle of an object's collider bounds.
bool ScreenRect(const Camera& cam, const Object& o, glm::vec2& lo, glm::vec2& hi) {
    const Collider* c = o.GetComponent<Collider>();
    if (!c) return false;
    Bounds b = c->WorldBounds(o.transform.LocalToWorld());
    lo = glm::vec2(1e9f);
    hi = glm::vec2(-1e9f);
    // The bits of i pick min or max on x, y and z, so 0 to 7 visit all eight corners; i = 5 is max
    // x, min y, max z. One corner at or behind the camera fails the whole box, and lo and hi must
    // then not be used.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
        glm::vec3 s = cam.WorldToScreenPoint(corner);
        if (s.z <= 0) return false;
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
    }
    return true;
}
}  // namespace

void Playground::Start() {
    Ref<Playground> self(this);
    // The callback holds a Ref and yields null JSON once the component is gone.
    StateDump::AddSection(kSection, [self] {
        if (const Playground* p = self.get()) return p->Describe();
        return nlohmann::json();
    });
    for (Drawable& d : drawables)
        if (Text* t = d.label.get()) t->text = d.sprite ? d.sprite->name + ": " + kIdleText : kIdleText;
}

void Playground::OnDestroy() { StateDump::RemoveSection(kSection); }

void Playground::Update() {
    GestureRecognition* g = gestures.get();
    if (g) {
        for (Drawable& d : drawables) {
            Object* sprite = d.sprite.get();
            if (!sprite) continue;
            const auto* points = g->SpritePoints(sprite);
            const bool waiting = g->IsRecognizing(sprite);
            // A classification has ended when it was pending last frame and is not now, so each
            // one is handled once. This relies on d.waiting being updated at the end of the loop
            // body, after the comparison.
            if (d.waiting && !waiting && points && !points->empty()) {
                // Just classified: the recogniser is deterministic, so asking again gives the
                // very label and score it wrote to its own debug label and the log.
                GestureResult r = g->Recognize(*points);
                d.result = std::string(r.label);
                d.score = r.score;
                if (Text* t = d.label.get()) t->text = "On " + sprite->name + ": " + d.result + " Score: " + Score(d.score);
            }
            if ((!points || points->empty()) && !d.result.empty()) {
                d.result.clear();   // cleared
                d.score = 0;
                if (Text* t = d.label.get()) t->text = sprite->name + ": " + kIdleText;
            }
            d.waiting = waiting;
        }
    }
    if (SolarPanel* p = solarPanel.get(); p && solarLabel) {
        char line[96];
        // A dirt share of 0.25 on a flipped panel reads "DIRT 25% (FLIPPED) - SPACE FLIPS IT".
        std::snprintf(line, sizeof line, "DIRT %.0f%%%s - SPACE FLIPS IT", p->GetDirtAmount() * 100,
                      p->isFlipped ? " (FLIPPED)" : "");
        solarLabel->text = line;
    }
}

void Playground::Follow(Text* label, const Object* anchor, float below) const {
    Camera* cam = Camera::main();
    if (!label || !anchor || !cam) return;
    // The label sits in a caption pill; the pill follows the object.
    Object* pill = label->gameObject()->parent();
    Canvas* canvas = UiSpace::RootCanvas(label->gameObject());
    auto* rt = pill ? pill->GetComponent<RectTransform>() : nullptr;
    if (!canvas || !rt) return;
    glm::vec2 lo, hi;
    glm::vec3 s;
    // Without a collider, or with a corner behind the camera, the label hangs from the object's
    // own position instead of the bottom centre of its rectangle.
    if (ScreenRect(*cam, *anchor, lo, hi)) s = {(lo.x + hi.x) * 0.5f, lo.y, 1};
    else s = cam->WorldToScreenPoint(anchor->transform.Position());
    Rect px = canvas->pixelRect();
    float scale = canvas->scaleFactor();
    if (scale <= 0) return;
    // Screen pixels become canvas units measured from the canvas centre: 300 pixels to the right
    // at scale 2 is 150 units.
    glm::vec2 at = (glm::vec2(s.x, s.y) - px.center()) / scale - glm::vec2(0, below);
    // Kept wholly on the canvas, however close to the edge its object stands.
    const float half = rt->sizeDelta.x * 0.5f, room = 540 - 8;
    // A pill 660 wide has half = 330, so its centre stays within -202 to 202. A pill wider than
    // 1064 would cross the two bounds, which std::clamp does not allow.
    at.x = std::clamp(at.x, -room + half, room - half);
    rt->anchoredPosition = at;
}

void Playground::LateUpdate() {
    for (const Drawable& d : drawables) Follow(d.label.get(), d.sprite.get(), 40);
    if (SolarPanel* p = solarPanel.get()) {
        const Object* surface = p->gameObject()->FindDeep("Surface");
        Follow(solarLabel.get(), surface ? surface : p->gameObject(), 40);
    }
}

nlohmann::json Playground::Describe() const {
    nlohmann::json j;
    auto objects = nlohmann::json::array();
    Camera* cam = Camera::main();
    const GestureRecognition* g = gestures.get();
    for (const Drawable& d : drawables) {
        const Object* sprite = d.sprite.get();
        if (!sprite) continue;
        nlohmann::json o{{"name", sprite->name}, {"label", d.result}, {"score", d.score}};
        o["labelText"] = d.label ? d.label->text : std::string();
        const auto* points = g ? g->SpritePoints(sprite) : nullptr;
        o["points"] = points ? points->size() : 0;
        int strokes = 0;
        std::string colour = "none";
        if (g)
            for (LineRenderer* line : g->SpriteLines(sprite)) {
                ++strokes;
                Color c = line->startColor;
                // The last line decides the colour reported for the whole sprite, and a shade that
                // is neither nearly pure green nor nearly pure red counts as white.
                colour = c.g > 0.9f && c.r < 0.1f ? "green" : c.r > 0.9f && c.g < 0.1f ? "red" : "white";
            }
        o["strokes"] = strokes;
        o["lineColour"] = colour;
        o["recognizing"] = g && g->IsRecognizing(sprite);
        glm::vec2 lo, hi;
        // The key is left out when there is no rectangle, so a reader of the dump must test for
        // it.
        if (cam && ScreenRect(*cam, *sprite, lo, hi)) o["screenRect"] = {{"min", {lo.x, lo.y}}, {"max", {hi.x, hi.y}}};
        objects.push_back(o);
    }
    j["objects"] = objects;
    j["lastResult"] = lastResult ? lastResult->text : std::string();
    if (const SolarPanel* p = solarPanel.get()) {
        nlohmann::json sp{{"dirtShare", p->GetDirtAmount()}, {"flipped", p->isFlipped}};
        if (const Object* surface = p->gameObject()->FindDeep("Surface"); surface && cam) {
            glm::vec2 lo, hi;
            if (ScreenRect(*cam, *surface, lo, hi)) sp["screenRect"] = {{"min", {lo.x, lo.y}}, {"max", {hi.x, hi.y}}};
        }
        j["solarPanel"] = sp;
    }
    return j;
}
