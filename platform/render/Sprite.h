#pragma once
// A picture from the sprite atlas, known by name (the backend maps names to atlas cells).
// `size` is its natural size in pixels, used when an image is set to its native size.
#include <glm/vec2.hpp>
#include <string>

namespace Engine {

struct Sprite {
    std::string name;
    glm::vec2 size{0.0f};

    Sprite() = default;
    Sprite(std::string n, glm::vec2 s = glm::vec2(0.0f)) : name(std::move(n)), size(s) {}
    Sprite(const char* n) : name(n ? n : "") {}

    bool valid() const { return !name.empty(); }
    explicit operator bool() const { return valid(); }
    bool operator==(const Sprite& o) const { return name == o.name; }
};

} // namespace Engine
