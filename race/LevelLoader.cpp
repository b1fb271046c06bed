/*
 * Builds the level to be played and hands it to the in-game scene. Loading picks a loading scene
 * from the user data's bonus flag; on waking, the loader instantiates the level template, lets one
 * of four builders add gates and, where the kind of level needs it, scenery and a finish line,
 * then loads the in-game scene that fits the mode. The finished level is carried across that scene
 * change and published in LoadedLevel. The builders share the helpers for gates and the background
 * holder, and place less when resources are missing.
 */
#include "race/LevelLoader.h"

#include "modes/BasketballCourt.h"
#include "modes/LevelBasketballEntity.h"
#include "modes/LevelBossEntity.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Scene.h"
#include "progress/UserData.h"
#include "questions/QuestionGate.h"
#include "questions/SpecialQuestionAnimGate.h"
#include "race/FinishLine.h"
#include "race/LevelColors.h"
#include "race/LevelEntity.h"
#include "race/LevelResources.h"
#include "race/Randomizer.h"

#include <algorithm>

void LevelLoader::Load() { Engine::SceneManager::LoadScene(GetLoadLevelScene()); }

const char* LevelLoader::GetLoadLevelScene() {
    return UserData::IsBonusLevelActived() ? LOAD_LEVEL_SPECIAL_SCENE : LOAD_LEVEL_SCENE;
}

// Splits the level number into blocks of five: the return value is the place within the block, 0
// to 4, and index_ is overwritten with the block number as a side effect. Level 7 gives l = 6, so
// index_ becomes 1 and 1 is returned; levels 0 and 1 both give 0.
int LevelLoader::GetSceneIndex() {
    const int l = std::max(UserData::GetLastLevel() - 1, 0);
    index_ = l / 5;
    return l % 5;
}

// The override runs from 1 to 5 and wraps: a senceIndex of 5 gives 6, which becomes 1. senceIndex
// itself is changed here only when it is zero or below.
void LevelLoader::NextSceneIndex() {
    if (senceIndex <= 0) senceIndex = 1;
    overrideSenceIndex = senceIndex + 1;
    if (overrideSenceIndex > 5) overrideSenceIndex = 1;
    Load();
}

// A null level, and any mode other than boss or special, basketball included, falls through to the
// common scene.
const char* LevelLoader::IngameSceneFor(const LevelEntity* level) {
    if (level && level->IsBossMode()) return INGAME_BOSS_SCENE;
    if (level && level->IsSpecialMode()) return INGAME_SPECIAL_SCENE;
    return INGAME_SCENE;
}

// Returns null when there are no resources or no template, so callers must check. Scale and
// rotation are reset but position is not; placing the gate is up to the caller.
Engine::GameObject* LevelLoader::CreateQuestionGate(LevelEntity* level, bool isTUT) {
    const Engine::Template* t = m_lvlResources ? m_lvlResources->GetRandomQuesGate(isTUT) : nullptr;
    if (!t) return nullptr;
    Engine::GameObject* gate = Engine::Instantiate(*t, level->transform());
    if (gate) {
        gate->transform()->SetLocalScale(glm::vec3(1.0f));
        gate->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    return gate;
}

// Creates the holder on first use and stores it on the level, so later calls return the same
// object.
Engine::GameObject* LevelLoader::BackgroundHolder(LevelEntity* level) {
    if (!level->m_bgHolder) level->m_bgHolder = Engine::GameObject::Create("BGs", level->transform());
    return level->m_bgHolder.Get();
}

void LevelLoader::Awake() {
    LevelAmbientColor::_fogFar = 0.0f;
    if (!m_lvlTemplate) {
        Engine::Debug::LogError("LevelLoader: no level template in this scene");
        return;
    }
    // Built in its own scope so the level's components wake once it is complete.
    LevelEntity* level = nullptr;
    {
        Engine::BuildScope scope;
        Engine::GameObject* go = Engine::Instantiate(m_lvlTemplate);
        go->SetName("Level_" + std::to_string(UserData::GetLastLevel()));
        level = go->GetComponent<LevelEntity>();
        if (!level) {
            Engine::Debug::LogError("LevelLoader: the level template has no LevelEntity");
            Engine::Object::Destroy(go);
            return;
        }
        // The order matters: basketball and boss levels are recognised by their component before
        // the mode is looked at, and whatever remains is built as a normal run.
        if (level->GetComponent<LevelBasketballEntity>())
            BuildBasketball(level);
        else if (level->GetComponent<LevelBossEntity>())
            BuildBoss(level);
        else if (level->IsSpecialMode())
            BuildSpecial(level);
        else
            BuildNormal(level);
    }
    // These two modes start with their gates switched off. This has to follow the builders, which
    // create the gates.
    if (level->IsBossMode() || level->IsBasketballMode())
        for (QuestionGate* g : level->gameObject()->GetComponentsInChildren<QuestionGate>(true))
            g->gameObject()->SetActive(false);
    // Must come before the LoadScene below, or the level would go away with the loading scene.
    Engine::Object::DontDestroyOnLoad(level->gameObject());
    LoadedLevel = level;
    level->RandomBGColor(m_lvlResources ? m_lvlResources->GetRandomColor() : nullptr);
    Engine::SceneManager::LoadScene(IngameSceneFor(level));
}

void LevelLoader::BuildNormal(LevelEntity* level) {
    const int l = UserData::GetLastLevel();
    const bool tutorial = l == 0;
    const int n = Randomizer::GetLength(l, UserData::GetLastRound());
    for (int k = 0; k < n; ++k) {
        Engine::GameObject* gate = CreateQuestionGate(level, tutorial);
        if (!gate) break;
        const float r = Engine::Random::Range(0.0f, 0.99999994f);
        // Gates stand 75 apart from z = 90, each shifted by up to 2.5 either way: the third (k =
        // 2) lands around 240, between 237.5 and 242.5.
        gate->transform()->SetLocalPosition(
            {0.0f, 0.0f, 90.0f + 75.0f * static_cast<float>(k) + (r - 0.5f) * 5.0f});
    }
    Engine::GameObject* holder = BackgroundHolder(level);
    // The scenery's start depends on whether the gate count is even, because the n / 2 + 1 pieces
    // below grow only with every second gate. With the 10 added, the holder sits at -95, -80 or
    // -20.
    const float Z = tutorial ? -105.0f : (n % 2 == 0 ? -90.0f : -30.0f);
    holder->transform()->SetParent(level->transform(), false);
    holder->transform()->SetLocalPosition({0.0f, 0.0f, 10.0f + Z});
    holder->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    holder->transform()->SetLocalScale(glm::vec3(1.0f));

    Engine::GameObject* last = nullptr;
    for (int i = 0; i <= n / 2; ++i) {
        const Engine::Template* seg = (i == 0 && m_lvlResources && m_lvlResources->m_firstBGSegment)
                                          ? &m_lvlResources->m_firstBGSegment
                                          : (m_lvlResources ? m_lvlResources->GetRandomBG() : nullptr);
        if (!seg) break;
        // A segment template places itself (its own local position, rotation and scale).
        Engine::GameObject* piece = Engine::Instantiate(*seg, holder->transform());
        piece->transform()->SetLocalPosition(piece->transform()->localPosition() +
                                             glm::vec3(0.0f, 0.0f, 150.0f * static_cast<float>(i)));
        last = piece;
    }
    // The finish line goes 150, one piece length, past the last piece, keeping its own x and y.
    // For n = 5 with the level at the origin and templates at local z 0, the pieces stand at -20,
    // 130 and 280 and the finish at 430, beyond the last gate near 390. With no piece placed, the
    // holder's position is used instead.
    if (FinishLineHandler* fin = level->m_finishHandler.Get()) {
        const float lastZ = last ? last->transform()->position().z : holder->transform()->position().z;
        glm::vec3 p = fin->transform()->position();
        p.z = lastZ + 150.0f;
        fin->transform()->SetPosition(p);
    }
}

void LevelLoader::BuildSpecial(LevelEntity* level) {
    SpecialQuestionAnimGate* special =
        level->gameObject()->GetComponentInChildren<SpecialQuestionAnimGate>(true);
    const glm::vec3 at = special ? special->transform()->position() : level->transform()->position();
    // All five gates share one spot, since the questions of a special level are not spread along a
    // track.
    for (int k = 0; k < 5; ++k)
        if (Engine::GameObject* gate = CreateQuestionGate(level, false)) gate->transform()->SetPosition(at);
    Engine::GameObject* holder = BackgroundHolder(level);
    holder->transform()->SetParent(level->transform(), false);
    holder->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, 10.0f) + glm::vec3(0.0f, 0.0f, -37.5f));
    holder->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    holder->transform()->SetLocalScale(glm::vec3(1.0f));
    const Engine::Template* pattern = m_lvlResources ? m_lvlResources->GetRandomBG() : nullptr;
    const Engine::Template* pick = m_lvlResources ? m_lvlResources->GetRandomBG() : nullptr;
    if (!pattern || !pick) return;
    // The two picks are independent: the second goes where the first would sit.
    Engine::GameObject* probe = Engine::Instantiate(*pattern, holder->transform());
    // The placement is copied by value before the probe is destroyed.
    const glm::vec3 lp = probe->transform()->localPosition();
    const glm::quat lr = probe->transform()->localRotation();
    const glm::vec3 ls = probe->transform()->localScale();
    Engine::Object::Destroy(probe);
    // Switched off as well, so the probe does not show beside the real background.
    probe->SetActive(false);
    Engine::GameObject* bg = Engine::Instantiate(*pick, holder->transform());
    bg->transform()->SetLocalPosition(lp);
    bg->transform()->SetLocalRotation(lr);
    bg->transform()->SetLocalScale(ls);
}

void LevelLoader::BuildBoss(LevelEntity* level) {
    const LevelBossEntity* boss = level->GetComponent<LevelBossEntity>();
    const SpecialQuestionAnimGate* spot = boss ? boss->GetGate() : nullptr;
    const glm::vec3 at = spot ? spot->transform()->position() : level->transform()->position();
    for (int k = 0; k < 5; ++k)
        if (Engine::GameObject* gate = CreateQuestionGate(level, false)) gate->transform()->SetPosition(at);
}

void LevelLoader::BuildBasketball(LevelEntity* level) {
    Engine::GameObject* holder = level->m_bgHolder ? level->m_bgHolder.Get() : BackgroundHolder(level);
    const int count = m_lvlResources ? static_cast<int>(m_lvlResources->m_bgSegments.size()) : 0;
    BasketBallLine* line = nullptr;
    if (count > 0) {
        // The modulo keeps the index valid when there are fewer than five courts: level 5 gives 4,
        // which with three segments picks number 1.
        const Engine::Template* seg = m_lvlResources->GetBG(GetSceneIndex() % count);
        if (Engine::GameObject* court = seg ? Engine::Instantiate(*seg, holder->transform()) : nullptr) {
            court->transform()->SetLocalPosition(glm::vec3(0.0f));
            court->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
            court->transform()->SetLocalScale(glm::vec3(1.0f));
            line = court->GetComponentInChildren<BasketBallLine>(true);
        }
    }
    const int n = Randomizer::GetLength(UserData::GetLastLevel(), UserData::GetLastRound());
    for (int k = 0; k < n; ++k)
        if (Engine::GameObject* gate = CreateQuestionGate(level, false))
            gate->transform()->SetPosition({0.0f, 0.0f, 0.1f});
    FinishLineHandler* fin = level->m_finishHandler.Get();
    if (!fin || !line || !line->m_startMakrer) return;
    glm::vec3 p = fin->transform()->position();
    // The finish is measured back from the court's start marker, one LINE_DIS for each gate after
    // the first: five gates give four steps, a single gate puts it at the marker. Without a court
    // line or marker the finish stays where the template has it.
    p.z = line->m_startMakrer->position().z - BasketBallLine::LINE_DIS * static_cast<float>(n - 1);
    fin->transform()->SetPosition(p);
}
