#pragma once
#include <cstdint>
#include <string_view>

// The sharpen-the-pencil task's state machine, one pencil at a time.
enum class SharpenPencilLevelState : std::int32_t {
    Idle = 0,                   // between pencils; waiting to pick the current pencil
    PencilPicking = 1,          // the pick-up move is running
    PencilPicked = 2,           // held at the ready spot, waiting for a press
    PencilGoingToSharpen = 3,   // travelling into the sharpener while the press lasts
    PencilSharpening = 4,       // in the sharpener, being sharpened
    PencilRemoving = 5,         // travelling back to the ready spot
    PencilRemoved = 6,          // back at the ready spot; verdict shown
    PencilPlacingDown = 7,      // a sharp pencil is to be put back
    PencilPlaced = 8,           // put back; the next one follows
    Complete = 9,               // all pencils done
};

constexpr std::string_view SharpenPencilLevelStateName(SharpenPencilLevelState s) {
    switch (s) {
        case SharpenPencilLevelState::Idle: return "Idle";
        case SharpenPencilLevelState::PencilPicking: return "PencilPicking";
        case SharpenPencilLevelState::PencilPicked: return "PencilPicked";
        case SharpenPencilLevelState::PencilGoingToSharpen: return "PencilGoingToSharpen";
        case SharpenPencilLevelState::PencilSharpening: return "PencilSharpening";
        case SharpenPencilLevelState::PencilRemoving: return "PencilRemoving";
        case SharpenPencilLevelState::PencilRemoved: return "PencilRemoved";
        case SharpenPencilLevelState::PencilPlacingDown: return "PencilPlacingDown";
        case SharpenPencilLevelState::PencilPlaced: return "PencilPlaced";
        case SharpenPencilLevelState::Complete: return "Complete";
    }
    return "Unknown";
}
