/*
 * Assembles the boss level in code: scenery, a row of marked places, cameras, effects and the
 * trophy stand, all hung under the root a template hands over. BossLevelTemplate drives the work,
 * calling the private builders in turn and keeping in the level's fields the parts it must reach
 * later. The markers have to be built before the level looks up their list at the end. BurstEffect
 * is public because the court makes its effects with it too.
 */
#include "content/race/BossStage.h"

#include "content/race/Palette.h"
#include "content/race/Runners.h"
#include "content/race/TrophyRoom.h"
#include "modes/BossPosMarker.h"
#include "modes/LevelBossEntity.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/TrophyEntity.h"
#include "questions/SpecialQuestionAnimGate.h"
#include "qv/CombineEffect.h"
#include "race/FinishLine.h"
#include "race/LevelColors.h"
#include "racers/LevelOppPosMarkers.h"
#include "ui/QVText.h"

#include <cmath>

namespace Content {
namespace {

using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::PrimitiveMesh;

struct StageLook {
    Engine::MaterialPtr floor, trim, backdrop, coin, coinRim, eye, pupil, signFrame, signFace, lamp, pedestal;
};

// Built on the first call and kept for the life of the program, so later levels take the same
// material handles instead of making new ones. The returned reference stays valid for the same
// reason.
const StageLook& Look() {
    static const StageLook l = [] {
        using Engine::MakeMaterial;
        StageLook s;
        s.floor = MakeMaterial("StageFloor", Rgb(92, 64, 160));
        s.trim = MakeMaterial("StageTrim", Rgb(255, 205, 60));
        s.backdrop = MakeMaterial("StageBackdrop", Rgb(40, 34, 86));
        s.coin = MakeMaterial("BossCoin", Rgb(255, 196, 40));
        s.coinRim = MakeMaterial("BossCoinRim", Rgb(214, 150, 20));
        // Unlit, like the lamps below, so the scene's light and shade leave the whites of the eyes
        // alone.
        s.eye = MakeMaterial("BossEye", Rgb(255, 255, 255), Engine::Shading::Unlit);
        s.pupil = MakeMaterial("BossPupil", Rgb(30, 24, 40));
        s.signFrame = MakeMaterial("SignFrame", Rgb(250, 250, 250));
        s.signFace = MakeMaterial("SignFace", Rgb(255, 255, 255));
        s.lamp = MakeMaterial("StageLamp", Rgb(255, 240, 200), Engine::Shading::Unlit);
        s.pedestal = MakeMaterial("Pedestal", Rgb(70, 60, 120));
        return s;
    }();
    return l;
}

// The order places fill in: the middle first, then outward, so a small field stands centred.
float PlaceX(int i) {
    if (i == 0) return 0.0f;
    // Places pair up around the middle: k is the pair's distance in steps of 1.6, odd places go
    // left and even ones right. So 1 gives -1.6, 2 gives 1.6 and 3 gives -3.2; the last of eight,
    // 7, gives -6.4, while the right side ends at 4.8.
    const int k = (i + 1) / 2;
    return (i % 2 ? -1.0f : 1.0f) * 1.6f * static_cast<float>(k);
}

void Stage(Engine::Transform* level) {
    const StageLook& l = Look();
    // The floor is 0.6 thick and centred at -0.3, which puts its top at height 0, where the
    // markers stand. It runs from x -7.75 to 7.75, just past the outermost place at -6.4.
    MeshPart(level, "StageFloor", PrimitiveMesh::Box, l.floor, {0.0f, -0.3f, 0.8f}, {15.5f, 0.6f, 6.0f});
    MeshPart(level, "StageTrim", PrimitiveMesh::Box, l.trim, {0.0f, -0.05f, -2.25f}, {15.7f, 0.12f, 0.12f});
    MeshPart(level, "StageFront", PrimitiveMesh::Box, l.backdrop, {0.0f, -5.0f, -2.2f}, {40.0f, 9.4f, 0.2f});
    MeshPart(level, "Backdrop", PrimitiveMesh::Box, l.backdrop, {0.0f, 6.0f, 4.2f}, {30.0f, 14.0f, 0.4f});
    // Eleven lamps two units apart, from x -10 to 10. The backdrop's front face is at z 4.0, so
    // lamps centred at 3.9 sit partly sunk in it.
    for (int i = 0; i < 11; ++i)
        MeshPart(level, "Lamp", PrimitiveMesh::Sphere, l.lamp,
                 {-10.0f + 2.0f * static_cast<float>(i), 8.4f, 3.9f}, glm::vec3(0.45f));
    // The coin boss over the row: a big gold coin with a face.
    GameObject* boss = GameObject::Create("CoinBoss", level);
    // The boss's parts are placed relative to this point, so moving it moves the whole face.
    // Smaller z is nearer the camera, which is why the coin, face, eyes and pupils step forward in
    // turn.
    boss->transform()->SetLocalPosition({0.0f, 5.2f, 3.6f});
    GameObject* coin = MeshPart(boss->transform(), "Coin", PrimitiveMesh::Cylinder, l.coinRim,
                                glm::vec3(0.0f), {4.6f, 0.4f, 4.6f});
    // The cylinder's axis is upright, so a quarter turn about x points its flat end at the camera;
    // the face needs the same turn.
    coin->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    GameObject* face = MeshPart(boss->transform(), "Face", PrimitiveMesh::Cylinder, l.coin,
                                {0.0f, 0.0f, -0.12f}, {3.9f, 0.3f, 3.9f});
    face->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // Each pass builds one side. The pupil sits at 0.9 of the eye's x, 0.675 against 0.75, so both
    // look slightly inward, and the sign of x picks the brow's tilt so that the two mirror each
    // other.
    for (float x : {-0.75f, 0.75f}) {
        MeshPart(boss->transform(), "Eye", PrimitiveMesh::Sphere, l.eye, {x, 0.45f, -0.3f},
                 {0.75f, 0.8f, 0.3f});
        MeshPart(boss->transform(), "Pupil", PrimitiveMesh::Sphere, l.pupil, {x * 0.9f, 0.35f, -0.42f},
                 {0.32f, 0.36f, 0.2f});
        GameObject* brow = MeshPart(boss->transform(), "Brow", PrimitiveMesh::Box, l.pupil, {x, 1.0f, -0.32f},
                                    {0.8f, 0.14f, 0.1f});
        brow->transform()->SetLocalEulerAngles({0.0f, 0.0f, x < 0 ? -18.0f : 18.0f});
    }
    MeshPart(boss->transform(), "Mouth", PrimitiveMesh::Box, l.pupil, {0.0f, -0.75f, -0.32f},
             {1.6f, 0.22f, 0.1f});
}

BossPosMarker* Place(Engine::Transform* holder, int i) {
    const StageLook& l = Look();
    GameObject* m = GameObject::Create(i == 0 ? "PlayerMarker" : "Marker", holder);
    m->transform()->SetLocalPosition({PlaceX(i), 0.0f, 0.0f});
    auto* marker = m->AddComponent<BossPosMarker>();
    // The sign on its pole over the runner's head, facing the camera: a frame, and a face that
    // wears one material over both of its slots so its colour covers it all.
    MeshPart(m->transform(), "Pole", PrimitiveMesh::Cylinder, l.signFrame, {0.0f, 2.95f, 0.05f},
             {0.06f, 0.5f, 0.06f});
    // The frame is 0.12 larger than the sign both ways, leaving a border of 0.06 all round. The
    // sign's front at z -0.035 stands out from the frame's at 0, and the text at -0.08 is in front
    // of both.
    MeshPart(m->transform(), "SignFrame", PrimitiveMesh::Box, l.signFrame, {0.0f, 3.55f, 0.03f},
             {1.02f, 0.86f, 0.06f});
    GameObject* sign = MeshPart(m->transform(), "Sign", PrimitiveMesh::Box, l.signFace, {0.0f, 3.55f, 0.0f},
                                {0.9f, 0.74f, 0.07f});
    auto* mr = sign->GetComponent<MeshRenderer>();
    mr->materials.push_back(l.signFace);
    marker->m_meshRenderer = mr;
    Engine::RichText* text =
        WorldText(m->transform(), "SignText", {0.0f, 3.55f, -0.08f}, {100.0f, 80.0f}, 64.0f);
    text->color = Rgb(40, 40, 60);
    marker->m_text = text->gameObject()->AddComponent<QVText>();
    marker->m_defaultCol = {1.0f, 1.0f, 1.0f, 1.0f};
    return marker;
}

void Places(Engine::Transform* level) {
    GameObject* holder = GameObject::Create("PosMarkers", level);
    auto* markers = holder->AddComponent<LevelOppPosMarkers>();
    for (int i = 0; i < BOSS_STAGE_PLACES; ++i) {
        BossPosMarker* pm = Place(holder->transform(), i);
        markers->m_markers.emplace_back(pm);
        // The player's marker is in the list as entry 0 and also has its own field, so code that
        // walks the list for opponents has to pass over it.
        if (i == 0) markers->m_playerPosMarker = pm;
    }
    markers->m_oppPrefabs = OpponentTemplates();
    markers->m_oppSPrefabs = TutorialOpponentTemplates();
}

// Never reached: the stage has no finish, but the level keeps one for what asks after it.
FinishLineHandler* Finish(Engine::Transform* level) {
    GameObject* finish = GameObject::Create("Finish", level);
    // Well behind both level cameras, which stand at z -9.5 and -13.5 and look the other way,
    // towards the row.
    finish->transform()->SetLocalPosition({0.0f, 0.0f, -60.0f});
    auto* handler = finish->AddComponent<FinishLineHandler>();
    GameObject* cam = GameObject::Create("FinishCam", finish->transform());
    handler->m_cameraTM = cam->transform();
    return handler;
}

} // namespace

// A single burst at time 0 does all the emitting: the steady rate is zero and looping is off.
// Particles live 0.8 seconds, so the burst is over 0.8 seconds after it starts. The object is left
// at its parent's origin; a caller that wants another spot moves it afterwards.
CombineEffect* BurstEffect(Engine::Transform* parent, const char* name, const glm::vec4& colour, int count,
                           float speed, float size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 0.8f;
    ps->main.startSpeed = speed;
    ps->main.startSize = size;
    ps->main.startColor = colour;
    ps->main.gravityModifier = 0.5f;
    ps->main.maxParticles = count;
    // In world space, particles already thrown keep their own course even if the parent moves.
    ps->main.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, count}};
    ps->shape.shapeType = Engine::ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.4f;
    auto* effect = go->AddComponent<CombineEffect>();
    // Switched off last, once the components are on it and set; nothing shows until the object is
    // made active.
    go->SetActive(false);
    return effect;
}

Engine::Template BossLevelTemplate() {
    return Engine::Template("LevelBoss", [](GameObject& root) {
        auto* level = root.AddComponent<LevelBossEntity>();
        level->m_mode = LevelMode::Boss;
        level->m_carMat = Materials().car;
        auto* ambient = root.AddComponent<LevelAmbientColor>();
        ambient->m_fogNear = 40.0f;
        ambient->m_fogFar = 220.0f;
        Engine::Transform* t = root.transform();
        Stage(t);
        Places(t);
        // Framed high on the screen: the question panel takes the bottom of it in this level.
        level->m_playerCam = Marker(t, "PlayerCam", {0.0f, 3.0f, -9.5f}, {10.0f, 0.0f, 0.0f});
        // Higher and further back than the player's camera, so this view takes in more of the row.
        level->m_oppCam = Marker(t, "OppCam", {0.0f, 4.6f, -13.5f}, {13.0f, 0.0f, 0.0f});
        level->m_exploseEffect = BurstEffect(t, "Blast", {1.0f, 0.55f, 0.15f, 1.0f}, 50, 6.0f, 0.35f);
        // The question gates wait out of sight below the stage.
        GameObject* spot = GameObject::Create("GateSpot", t);
        spot->transform()->SetLocalPosition({0.0f, -40.0f, 0.0f});
        level->m_specialQuestionGate = spot->AddComponent<SpecialQuestionAnimGate>();
        // The pedestal is 0.8 high and centred at 0.4, so its top is at 0.8, the height given to
        // the trophy below. Change them together. It has room at x 6.2 because the row ends at 4.8
        // on this side.
        MeshPart(t, "Pedestal", PrimitiveMesh::Cylinder, Look().pedestal, {6.2f, 0.4f, 2.4f},
                 {1.4f, 0.8f, 1.4f});
        level->m_trophyHandler = BuildTrophyShowcase(t, {6.2f, 0.8f, 2.4f});
        level->m_finishHandler = Finish(t);
        // Finds the component that Places added, so it must stay after that call.
        level->m_posMarkers = root.GetComponentInChildren<LevelOppPosMarkers>(true);
    });
}

} // namespace Content
