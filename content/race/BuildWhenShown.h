#pragma once
// Builds its object's parts the first time the object is shown, for looks most runs never
// show (a trophy's other cups, the loose bricks of a wall nobody bursts through).
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Transform.h"

#include <functional>

namespace Content {

class BuildWhenShown : public Engine::Behaviour {
public:
    std::function<void(Engine::Transform*)> build;
    void OnEnable() override {
        if (!build) return;
        const std::function<void(Engine::Transform*)> once = std::move(build);
        build = nullptr;
        once(transform());
    }
};

} // namespace Content
