#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

enum class Key {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Return, Escape, Backspace, Tab, Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class PointerAction { Down, Move, Up };

// One pointer (the finger, or the mouse acting as it) and the keyboard, sampled once per
// frame. Platform events and automation inject into a queue; BeginFrame turns the queue
// into this frame's pressed/held/released snapshot.
class Input {
public:
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static glm::vec2 mousePosition();   // pixels, origin bottom left, y up
    static int touchCount();            // 1 while the pointer is held, else 0

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    static void InjectPointer(PointerAction action, glm::vec2 position);
    static void InjectKey(Key key, bool down);

    // "a", "space", "escape", "f1"... (case-insensitive); Key::None when unknown.
    static Key KeyFromName(std::string_view name);
    static std::string_view KeyName(Key key);

    static void BeginFrame();
    static void Reset();
};
