/*
 * Runs a template's builder on a newly created root object while a build scope is open on the
 * current runtime, so components wake only once the outermost scope closes. With no current
 * runtime the scopes do nothing.
 */
#include "platform/runtime/Template.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace Engine {

BuildScope::BuildScope() {
    if (Runtime* rt = Runtime::Current()) rt->BeginBuild();
}

BuildScope::~BuildScope() {
    if (Runtime* rt = Runtime::Current()) rt->EndBuild();
}

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
    if (!tmpl.valid()) {
        Debug::LogError("Instantiate: the template is empty");
        return nullptr;
    }
    BuildScope scope;
    GameObject* root = GameObject::Create(tmpl.name(), parent);
    // The root already hangs under its parent when the builder runs; if creation fails, the
    // builder is skipped and null is returned.
    if (root) tmpl.m_builder(*root);
    return root;
}

GameObject* Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    BuildScope scope; // the placement is set before anything wakes
    GameObject* root = Instantiate(tmpl, parent);
    if (root) {
        root->transform()->SetPosition(position);
        root->transform()->SetRotation(rotation);
    }
    return root;
}

} // namespace Engine
