/*
 * Creates the root, then hands it to the template's builder, all within a BuildScope that closes
 * after the builder returns. A template without a builder gives a bare named root.
 */
#include "engine/Template.h"

#include "engine/Engine.h"
#include "engine/Object.h"

BuildScope::BuildScope() { Engine::Current()->BeginBuild(); }
BuildScope::~BuildScope() { Engine::Current()->EndBuild(); }

Object* Instantiate(const Template& t, Object* parent) {
    BuildScope scope;
    Object* root = Object::Create(t.name, parent);
    if (t.build) t.build(*root);
    return root;
}

Object* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, Object* parent) {
    BuildScope scope;
    Object* root = Object::Create(t.name, parent);
    // Placed before the build, so the builder already sees the root's final pose.
    root->transform.SetPosition(position);
    root->transform.SetRotation(rotation);
    if (t.build) t.build(*root);
    return root;
}
