#pragma once
#include <glm/vec3.hpp>

#include "engine/Ref.h"

class Object;
class SkinnedMeshRenderer;

// One pencil of the sharpen-the-pencil task, authored with the level template.
struct Pencil {
    Ref<Object> t;                               // moved and turned as a whole
    Ref<SkinnedMeshRenderer> lengthRenderer;     // blend shape 0: how much is shaved away (0..100)
    Ref<SkinnedMeshRenderer> nibRenderer;        // blend shape 0: bluntness, 0 sharp, 50 nearly, 100 blunt
    float length = 0;                            // authored; the task does not read it
    float nib = 0;                               // authored; the task does not read it
    glm::vec3 startPos{0, 0, 0};                 // resting position on the desk, world space
    glm::vec3 startRot{0, 0, 0};                 // resting orientation, Euler degrees
};
