#pragma once
// The level loader scene: builds the level of the current level and round from its
// template (gates, background segments, finish line), keeps it across the scene switch and
// loads the race scene for its mode. Boss and basketball levels keep their question gates
// out of sight: the questions live on them, the runners answer on the stage or the court.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/runtime/Template.h"

class LevelEntity;
class LevelResources;

class LevelLoader : public Engine::Behaviour {
public:
    static constexpr int LEVEL_PER_MAP = 1;
    static constexpr int MAX_MAP = 5;
    static constexpr int TUT_LEVEL_NUMBER = 2;

    static constexpr const char* LOADING_SCENE = "LoadingScene";
    static constexpr const char* LOAD_LEVEL_SCENE = "LoadLevelBasketballScene";
    static constexpr const char* LOAD_LEVEL_SPECIAL_SCENE = "LoadLevelSpecialScene";
    static constexpr const char* INGAME_SCENE = "IngameScene";
    static constexpr const char* INGAME_SPECIAL_SCENE = "IngameSpecialScene";
    static constexpr const char* INGAME_BOSS_SCENE = "IngameBossScene";

    Engine::Ref<LevelResources> m_lvlResources;
    Engine::Template m_lvlTemplate;
    int m_overrideBG = -1;

    static inline Engine::Ref<LevelEntity> LoadedLevel;
    // Per runtime: a new game picks its scenes from the start.
    static inline Engine::RuntimeLocal<int> index_{0};
    static inline Engine::RuntimeLocal<int> senceIndex{-1};
    static inline Engine::RuntimeLocal<int> overrideSenceIndex{-1};

    void Awake() override;

    static void Load();
    static const char* GetLoadLevelScene();
    static int GetSceneIndex();
    static void NextSceneIndex();
    // The race scene for a mode.
    static const char* IngameSceneFor(const LevelEntity* level);

private:
    void BuildNormal(LevelEntity* level);
    void BuildSpecial(LevelEntity* level);
    void BuildBoss(LevelEntity* level);
    void BuildBasketball(LevelEntity* level);
    Engine::GameObject* CreateQuestionGate(LevelEntity* level, bool isTUT);
    Engine::GameObject* BackgroundHolder(LevelEntity* level);
};
