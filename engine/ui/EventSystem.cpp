/*
 * Turns the mouse state into pointer events once per frame. Process lays out the canvases, finds
 * the topmost graphic under the pointer and passes it to Press, Move or Release, which look up the
 * parent chain for an object with a matching handler. What was pressed, dragged and hovered is
 * carried from frame to frame in one state per engine. Input blocking and the active modal canvas
 * limit what can be hit.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace {

// `down` is this system's own record of a press. It can outlast the button state in Input, and
// Process then cancels the press.
struct UiInputState {
    PointerEventData data;
    std::vector<Ref<Object>> hovered;   // the object under the pointer and its parents, deepest first
    bool down = false;
    glm::vec2 lastPosition{0, 0};
    bool blocked = false;
    std::vector<Ref<Canvas>> modals;
    float dragThreshold = 10;
    // The frame overUi was worked out in; IsPointerOverUI trusts the stored answer only in that
    // same frame.
    long long overUiFrame = -1;
    bool overUi = false;
    bool pressOverUi = false;
};

std::unordered_map<const Engine*, std::unique_ptr<UiInputState>>& States() {
    static std::unordered_map<const Engine*, std::unique_ptr<UiInputState>> states;
    return states;
}

// Creates the state on demand, so queries and settings also work for an engine that has none yet.
UiInputState& S() {
    auto& slot = States()[Engine::Current()];
    if (!slot) slot = std::make_unique<UiInputState>();
    return *slot;
}

bool Live(const Object* o) { return o && o->activeInHierarchy() && !o->destroyRequested(); }

template <class H>
bool HasHandler(const Object* o) {
    if (!Live(o)) return false;
    for (auto& c : o->components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

// Calls every enabled handler of type H on the object. Handlers may destroy or deactivate
// anything, so each call is checked again through a Ref.
template <class H, class F>
bool Execute(Object* o, F&& call) {
    if (!Live(o)) return false;
    // The targets are listed before the first call, because a handler that adds or removes
    // components would upset a loop over components() itself.
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
    }
    return !targets.empty();
}

// Nearest object with an enabled handler, starting at `o` itself; null in gives null out.
template <class H>
Object* GetEventHandler(Object* o) {
    for (; o; o = o->parent())
        if (HasHandler<H>(o)) return o;
    return nullptr;
}

// Only the nearest handling object gets the event; it does not travel on to handlers further up.
template <class H, class F>
Object* ExecuteHierarchy(Object* o, F&& call) {
    Object* target = GetEventHandler<H>(o);
    if (target) Execute<H>(target, call);
    return target;
}

// Compares the old and new parent chains, so shared parents get no event: moving from one button
// to its sibling sends exit to the first and enter to the second, and nothing to their panel. The
// new chain is stored before any handler runs, so hoveredObject() already gives the new object
// inside them.
void UpdateHover(UiInputState& s, Object* now) {
    std::vector<Object*> chain;
    for (Object* o = now; o; o = o->parent()) chain.push_back(o);
    auto old = s.hovered;
    s.hovered.clear();
    for (Object* o : chain) s.hovered.emplace_back(o);
    s.data.pointerEnter = now;
    for (auto& ref : old) {
        Object* o = ref.get();
        if (o && std::find(chain.begin(), chain.end(), o) == chain.end())
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    }
    for (Object* o : chain) {
        bool wasIn = std::any_of(old.begin(), old.end(), [&](auto& r) { return r.get() == o; });
        if (!wasIn) Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
    }
}

// The threshold is set in reference units: 10 units in a 540 x 960 window, at scale 0.5, is 5
// pixels.
float ThresholdPixels(const UiInputState& s) {
    return s.dragThreshold * Canvas::FitScale(Canvas::kReferenceResolution, glm::vec2(Screen::width, Screen::height));
}

void Press(UiInputState& s, glm::vec2 pos, Object* hitObject) {
    // Held through a Ref because the hover and down handlers run before its later uses and may
    // destroy the object.
    Ref<Object> hit(hitObject);
    s.data = PointerEventData{};
    s.data.position = s.data.pressPosition = pos;
    s.data.eligibleForClick = true;
    s.down = true;
    s.lastPosition = pos;
    UpdateHover(s, hit.get());

    Object* pressed = ExecuteHierarchy<IPointerDownHandler>(
        hit.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
    // An object that handles clicks but not presses is still remembered here, as Release clicks
    // only what was pressed.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit.get());
    s.data.pointerPress = pressed;
    // Looked up separately from the press, so a button inside a scroll view can be pressed while
    // the view stands ready to take the drag.
    Object* drag = GetEventHandler<IDragHandler>(hit.get());
    s.data.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(s.data); });
}

void Move(UiInputState& s, glm::vec2 pos, Object* hitObject) {
    s.data.delta = pos - s.lastPosition;
    s.data.position = pos;
    s.lastPosition = pos;
    UpdateHover(s, hitObject);
    Object* drag = s.data.pointerDrag.get();
    if (!drag || s.data.delta == glm::vec2(0)) return;
    if (!s.data.dragging) {
        float t = s.data.useDragThreshold ? ThresholdPixels(s) : 0;
        // Measured from where the press began, not from the last frame, so slow movement adds up
        // until it starts a drag.
        if (glm::distance(pos, s.data.pressPosition) < t) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
        s.data.dragging = true;
    }
    // When one object is both pressed and dragged, the press stays and releasing over it still
    // clicks.
    if (Object* pressed = s.data.pointerPress.get(); s.data.pointerPress.get() != s.data.pointerDrag.get()) {
        // The drag belongs to something else (a scroll view): the pressed control lets go.
        if (pressed) Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
        s.data.eligibleForClick = false;
        s.data.pointerPress = nullptr;
    }
    // Fetched again because the handlers called above may have destroyed the drag target.
    if (Object* d = s.data.pointerDrag.get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(s.data); });
}

// The order is up, click, end drag, then hover exit. A cancelled release leaves out only the
// click, so pressed and dragged controls still hear that the gesture is over.
void Release(UiInputState& s, glm::vec2 pos, Object* hitObject, bool cancelled) {
    Ref<Object> hit(hitObject);
    s.data.delta = pos - s.lastPosition;
    s.data.position = pos;
    s.lastPosition = pos;
    Ref<Object> pressed = s.data.pointerPress;
    if (Object* p = pressed.get()) Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
    if (!cancelled && s.data.eligibleForClick && pressed) {
        // Compares handler objects rather than graphics: pressing a button's label and releasing
        // on its icon counts as a click, because both lead up to the same button.
        Object* clickTarget = GetEventHandler<IPointerClickHandler>(hit.get());
        if (clickTarget && clickTarget == pressed.get())
            Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
    }
    if (s.data.dragging)
        if (Object* d = s.data.pointerDrag.get())
            Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
    // Cleared only after the callbacks, which can still read the press and drag targets from the
    // event data.
    s.data.pointerPress = nullptr;
    s.data.pointerDrag = nullptr;
    s.data.dragging = false;
    s.data.eligibleForClick = false;
    s.down = false;
    UpdateHover(s, nullptr);   // the finger has gone
}

// The climb starts at the layer's own object, so the modal canvas counts as inside itself.
bool InsideModal(const Canvas* layer, const Canvas* modal) {
    for (const Object* o = layer->gameObject(); o; o = o->parent())
        if (o == modal->gameObject()) return true;
    return false;
}

}  // namespace

void EventSystem::Install(Engine& engine) {
    // Installing again for the same engine starts from a fresh state, dropping modals, blocking
    // and any press in progress.
    States()[&engine] = std::make_unique<UiInputState>();
    engine.AddStage(FrameStage::UiEvents, [] { Process(); });
}

void EventSystem::Process() {
    // Runs before the early return below, so transforms are laid out even in frames without input.
    Canvas::UpdateAllLayouts();
    UiInputState& s = S();
    if (!s.down) s.pressOverUi = false;   // held through the release frame, cleared after it
    glm::vec2 pos = Input::mousePosition();
    bool pressed = Input::GetMouseButtonDown(0);
    bool held = Input::GetMouseButton(0);
    bool released = Input::GetMouseButtonUp(0);
    // No press, hold or release: nothing to deliver, so no hit test (IsPointerOverUI asks
    // for one itself if anybody wants to know).
    if (!pressed && !held && !released && !s.down) return;

    Graphic* top = s.blocked ? nullptr : Raycast(pos);
    // With a modal open the whole screen counts as UI, even where no graphic was hit.
    s.overUi = s.blocked || activeModal() || top;
    s.overUiFrame = Time::frameCount;
    if (s.blocked) {
        // Blocking in the middle of a press cancels it: the control gets its up event but no
        // click.
        if (s.down) Release(s, pos, nullptr, true);
        return;
    }
    Object* hit = top ? top->gameObject() : nullptr;
    // A press and release within one frame runs Press here and Release below, so a very quick tap
    // still clicks.
    if (pressed) {
        if (s.down) Release(s, pos, nullptr, true);   // a press we never saw end
        s.pressOverUi = s.overUi;
        Press(s, pos, hit);
    } else if (s.down && held) {
        Move(s, pos, hit);
    }
    if (s.down && released) Release(s, pos, hit, false);
    else if (s.down && !held && !pressed) Release(s, pos, nullptr, true);   // input was reset
}

// Without a result from this frame it does its own hit test, which uses the layout as it stands
// and is not stored.
bool EventSystem::IsPointerOverUI() {
    UiInputState& s = S();
    if (s.overUiFrame == Time::frameCount) return s.overUi;
    return s.blocked || activeModal() || Raycast(Input::mousePosition());
}

bool EventSystem::PressBeganOverUI() { return S().pressOverUi; }

void EventSystem::SetInputBlocked(bool blocked) { S().blocked = blocked; }
bool EventSystem::inputBlocked() { return S().blocked; }

void EventSystem::PushModal(Canvas* canvas) {
    if (!canvas) return;
    // Removing it first means a canvas pushed twice is listed once, as the newest.
    PopModal(canvas);
    S().modals.emplace_back(canvas);
}

// Also clears out entries whose canvas no longer exists.
void EventSystem::PopModal(Canvas* canvas) {
    auto& m = S().modals;
    m.erase(std::remove_if(m.begin(), m.end(), [&](auto& r) { return !r || r.get() == canvas; }), m.end());
}

// The newest drawn modal wins. A hidden one is passed over but stays listed, so it takes effect
// again once shown.
Canvas* EventSystem::activeModal() {
    auto& m = S().modals;
    for (auto it = m.rbegin(); it != m.rend(); ++it)
        if (Canvas* c = it->get(); c && c->IsDrawn()) return c;
    return nullptr;
}

float EventSystem::dragThreshold() { return S().dragThreshold; }
// Negative values become 0, with which the first movement starts a drag.
void EventSystem::SetDragThreshold(float units) { S().dragThreshold = std::max(0.0f, units); }

// Layers are visited from the top down and each appends its topmost hit first, so the whole list
// runs from top to bottom.
std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 p) {
    std::vector<Graphic*> hits;
    Canvas* modal = activeModal();
    auto layers = Canvas::SortedLayers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (!modal || InsideModal(*it, modal)) (*it)->Raycast(p, hits);
    return hits;
}

Graphic* EventSystem::Raycast(glm::vec2 p) {
    Canvas* modal = activeModal();
    auto layers = Canvas::SortedLayers();
    std::vector<Graphic*> hits;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (modal && !InsideModal(*it, modal)) continue;
        (*it)->Raycast(p, hits);
        // The list was empty until this layer, so its first entry is the topmost graphic overall
        // and lower layers need no walk.
        if (!hits.empty()) return hits.front();
    }
    return nullptr;
}

// Null once the press is released, and also after a drag by another object has taken the press
// away.
Object* EventSystem::pressedObject() { return S().data.pointerPress.get(); }
Object* EventSystem::dragObject() { return S().data.pointerDrag.get(); }
Object* EventSystem::hoveredObject() { return S().data.pointerEnter.get(); }
