#pragma once
// What a surface looks like: a colour, an optional texture by name and a shading kind.
// Materials are shared assets (several renderers point at one), so recolouring a material
// recolours all of them, as the level's background and car materials rely on.
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace Engine {

// Water is lit like Lit and carries moving ripples and glints over its colour.
enum class Shading { Lit, Unlit, Water };

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    // A texture the backend knows by name ("flag_0"); empty for none.
    std::string mainTexture;
    Shading shading = Shading::Lit;
    bool transparent = false;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string name, const glm::vec4& color, Shading shading = Shading::Lit) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->shading = shading;
    return m;
}

} // namespace Engine
