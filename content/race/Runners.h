#pragma once
// Runner bodies and rigs: the animator controller with every state name the racers play,
// body models (capsule body with a flag band, head, limbs posed by the animator), the
// player's rig and the opponent templates, and the skin catalogue.
#include "platform/anim/AnimatorController.h"
#include "platform/runtime/Template.h"
#include "racers/LevelOppPosMarkers.h"

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Content {

// Opponents get three run variants; the player plays plain "RUN".
std::shared_ptr<const Engine::AnimatorController> RunnerController(bool runVariants);

struct BodyShape {
    float width = 0.62f, height = 1.05f, headSize = 0.5f;
};

// A model under `parent`: CharacterSkin, Animator, body (SkinnedMeshRenderer with the colour
// in slot 0 and the flag band in slot 1), head, limbs named ArmL/ArmR/LegL/LegR, markers.
Engine::GameObject* BuildRunnerModel(Engine::Transform* parent, const std::string& name,
                                     const glm::vec4& colour, const BodyShape& shape, bool runVariants);

// The player's runner, with its own skin handler holding one model per catalogue entry.
Engine::GameObject* BuildPlayerRig(Engine::Transform* parent);
// The opponent templates a level's start markers use.
std::vector<LevelOppPosMarkers::OppTemplate> OpponentTemplates();
std::vector<LevelOppPosMarkers::OppTemplate> TutorialOpponentTemplates();
// The catalogue (shape skins, colour skins, a special skin) under `parent`.
void BuildSkinCatalogue(Engine::Transform* parent);

} // namespace Content
