/*
 * Makes the scene objects, materials and colours that the race builders share. Marker, MeshPart
 * and WorldText create a child under the given parent, place it in local space and return the
 * piece a caller would go on to adjust. Materials and RunnerColours build their data on the first
 * call and return the same static object afterwards, so a change to a palette material shows
 * through later calls too.
 */
#include "content/race/Palette.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/LayerMask.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Content {

Engine::Transform* Marker(Engine::Transform* parent, const char* name, const glm::vec3& pos,
                          const glm::vec3& euler) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    return go->transform();
}

// The size goes to the renderer and the transform keeps its own scale, so children hung under the
// returned object are not stretched by it. Rotation is left for the caller to set, as the pickups
// do to stand a disc upright.
Engine::GameObject* MeshPart(Engine::Transform* parent, const char* name, Engine::PrimitiveMesh mesh,
                             Engine::MaterialPtr mat, const glm::vec3& pos, const glm::vec3& size) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->AddComponent<Engine::MeshRenderer>(mesh, std::move(mat))->size = size;
    return go;
}

// Under an unscaled parent, the 0.01 scale makes a `size` of 300 by 100 cover 3 by 1 units; the
// font size is in the same canvas pixels. The result is the inner text, so moving the whole label
// means moving its parent canvas object.
Engine::RichText* WorldText(Engine::Transform* parent, const char* name, const glm::vec3& pos,
                            const glm::vec2& size, float fontSize) {
    Engine::GameObject* canvasGo = Engine::GameObject::Create(name, parent);
    canvasGo->transform()->SetLocalPosition(pos);
    canvasGo->transform()->SetLocalScale(glm::vec3(0.01f));
    canvasGo->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
    canvasGo->AddComponent<Engine::Canvas>()->renderMode = Engine::RenderMode::WorldSpace;
    Engine::GameObject* textGo = Engine::GameObject::Create("Text", canvasGo->transform());
    textGo->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
    auto* text = textGo->AddComponent<Engine::RichText>();
    text->SetFontSize(fontSize);
    text->raycastTarget = false;
    return text;
}

void RegisterLayers() {
    Engine::LayerMask::SetLayerName(LAYER_GROUND, "Ground");
    Engine::LayerMask::SetLayerName(LAYER_BALL, "Ball");
}

const Palette& Materials() {
    // The lambda runs once, during the first call. A field added to Palette needs a line here too,
    // or its handle stays as default construction left it.
    static const Palette p = [] {
        using Engine::MakeMaterial;
        Palette m;
        m.track = MakeMaterial("Track", Rgb(86, 156, 214));
        m.ground = MakeMaterial("Ground", Rgb(120, 200, 90));
        m.sideGround = MakeMaterial("SideGround", Rgb(98, 178, 78));
        m.wall = MakeMaterial("Wall", Rgb(240, 90, 80));
        m.wallEdge = MakeMaterial("WallEdge", Rgb(250, 250, 250));
        m.brick = MakeMaterial("Brick", Rgb(210, 110, 70));
        m.trap = MakeMaterial("Trap", Rgb(150, 80, 200));
        m.trapMetal = MakeMaterial("TrapMetal", Rgb(170, 175, 185));
        m.finish = MakeMaterial("Finish", Rgb(255, 255, 255));
        m.finishStripe = MakeMaterial("FinishStripe", Rgb(30, 30, 30));
        m.flagBand = MakeMaterial("Flag", Rgb(255, 255, 255));
        m.crown = MakeMaterial("Crown", Rgb(255, 205, 40));
        m.skin = MakeMaterial("Skin", Rgb(255, 214, 170));
        m.hair = MakeMaterial("Hair", Rgb(70, 45, 30));
        m.shoe = MakeMaterial("Shoe", Rgb(40, 40, 50));
        m.marker = MakeMaterial("Marker", Rgb(255, 230, 0), Engine::Shading::Unlit);
        // The swim lane: clear water over a pale pool floor, so the swimmers show through.
        m.water = MakeMaterial("Water", glm::vec4(0.1f, 0.7f, 0.8f, 0.7f), Engine::Shading::Water);
        // Rgb fixes alpha at 1, so the water's colour is written out as floats to get its alpha of
        // 0.7.
        m.water->transparent = true;
        m.poolFloor = MakeMaterial("PoolFloor", Rgb(150, 225, 235));
        m.sand = MakeMaterial("Sand", Rgb(240, 220, 160));
        m.cloud = MakeMaterial("Cloud", Rgb(255, 255, 255), Engine::Shading::Unlit);
        m.tree = MakeMaterial("Tree", Rgb(60, 160, 80));
        m.rock = MakeMaterial("Rock", Rgb(150, 150, 160));
        m.house = MakeMaterial("House", Rgb(250, 240, 220));
        m.roof = MakeMaterial("Roof", Rgb(200, 80, 70));
        m.car = MakeMaterial("Car", Rgb(255, 180, 40));
        m.skyCloud = MakeMaterial("SkyCloud", Rgb(250, 252, 255));
        m.island = MakeMaterial("Island", Rgb(110, 190, 90));
        m.hill = MakeMaterial("Hill", Rgb(90, 160, 110));
        m.umbrella = MakeMaterial("Umbrella", Rgb(245, 90, 90));
        m.palm = MakeMaterial("Palm", Rgb(40, 170, 110));
        return m;
    }();
    return p;
}

const std::vector<glm::vec4>& RunnerColours() {
    // Eight entries: an index that counts runners has to wrap by the size, since index 8 is
    // already past the end.
    static const std::vector<glm::vec4> c = {Rgb(255, 99, 71),  Rgb(65, 105, 225), Rgb(50, 205, 50),
                                             Rgb(255, 165, 0),  Rgb(186, 85, 211), Rgb(0, 191, 255),
                                             Rgb(255, 20, 147), Rgb(240, 230, 140)};
    return c;
}

// Id 0 has no case of its own and takes the default, as does an id outside the list such as -1 or
// 7, so every input gives a colour.
glm::vec4 FlagColour(int country) {
    switch (country) {
    case 1: return Rgb(0, 85, 164);   // France
    case 2: return Rgb(188, 0, 45);   // Japan
    case 3: return Rgb(255, 206, 0);  // Germany
    case 4: return Rgb(0, 106, 167);  // Sweden
    case 5: return Rgb(218, 37, 29);  // Vietnam
    case 6: return Rgb(255, 0, 0);    // Switzerland
    default: return Rgb(60, 59, 110); // USA
    }
}

} // namespace Content
