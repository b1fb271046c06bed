#pragma once
// Templates ("prefabs") are builder functions that make a fresh object tree.
// Instantiate runs one; components wake after the whole tree exists. Nothing is cloned.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace Engine {

class GameObject;
class Transform;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template() = default;
    Template(std::string name, Builder builder) : m_name(std::move(name)), m_builder(std::move(builder)) {}

    const std::string& name() const { return m_name; }
    bool valid() const { return static_cast<bool>(m_builder); }
    explicit operator bool() const { return valid(); }

private:
    friend GameObject* Instantiate(const Template&, Transform*);
    std::string m_name;
    Builder m_builder;
};

// The root is named after the template. An empty template logs and answers null.
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// Defers Awake/OnEnable of everything created inside the scope until it ends
// (used by Instantiate and scene builders; nests).
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

} // namespace Engine
