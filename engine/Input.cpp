/*
 * Keeps pointer and keyboard state in one static object that every getter reads. Injected events
 * wait in arrival order and change no answer until BeginFrame replays them, so callers between two
 * BeginFrame calls see the same state unless Reset clears it. Held state carries over from frame
 * to frame, while the pressed and released edges last for one.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
struct Event {
    bool isKey;
    PointerAction action;
    glm::vec2 position;
    Key key;
    bool down;
};

struct InputState {
    std::vector<Event> queue;
    glm::vec2 position{0, 0};
    bool held = false, pressed = false, released = false;
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyDown{}, keyUp{};
};
InputState& S() {
    static InputState s;
    return s;
}

// Indexed by Key, so the order must match the enum exactly; a swapped pair would make KeyFromName
// and KeyName give the wrong key.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "none", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q",
    "r", "s", "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "return", "escape", "backspace", "tab", "left", "right", "up", "down",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pressed; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().released; }
glm::vec2 Input::mousePosition() { return S().position; }
int Input::touchCount() { return S().held ? 1 : 0; }

bool Input::GetKeyDown(Key key) { return S().keyDown[static_cast<size_t>(key)]; }
bool Input::GetKey(Key key) { return S().keyHeld[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(Key key) { return S().keyUp[static_cast<size_t>(key)]; }

void Input::InjectPointer(PointerAction action, glm::vec2 position) {
    S().queue.push_back({false, action, position, Key::None, false});
}

void Input::InjectKey(Key key, bool down) {
    // None and Count are not real keys, and Count would index one past the end of the key arrays.
    if (key == Key::None || key == Key::Count) return;
    S().queue.push_back({true, PointerAction::Move, {}, key, down});
}

void Input::BeginFrame() {
    auto& s = S();
    s.pressed = s.released = false;
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    for (const Event& e : s.queue) {
        if (e.isKey) {
            auto i = static_cast<size_t>(e.key);
            // An edge needs a change of held state, so repeated downs set keyDown only once per
            // hold. Down and up queued in one frame set both edges and leave keyHeld false.
            if (e.down && !s.keyHeld[i]) s.keyDown[i] = true;
            if (!e.down && s.keyHeld[i]) s.keyUp[i] = true;
            s.keyHeld[i] = e.down;
            continue;
        }
        s.position = e.position;
        // A tap that starts and ends within one frame sets pressed and released together with held
        // false, so touchCount gives 0 for it.
        if (e.action == PointerAction::Down && !s.held) {
            s.pressed = true;
            s.held = true;
        } else if (e.action == PointerAction::Up && s.held) {
            s.released = true;
            s.held = false;
        }
    }
    s.queue.clear();
}

void Input::Reset() { S() = InputState{}; }

Key Input::KeyFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "enter") lower = "return";
    if (lower == "esc") lower = "escape";
    // Starts at 1 because index 0 is None, which is also the result when nothing matches.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == lower) return static_cast<Key>(i);
    return Key::None;
}

std::string_view Input::KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : "none";
}
