#pragma once
// Trophy models: one per trophy tier, with one model per grade and a dark silhouette for the
// trophy still to be won. TrophyHandler shows the trophy at stake in boss and basketball
// levels, and the one just earned when such a level is won.
//
// Sections: TrophyEntity | TrophyHandler
#include "platform/render/Material.h"
#include "platform/runtime/Behaviour.h"
#include "progress/UITournamentProgressNew.h"

#include <vector>

class CombineEffect;

// ---- TrophyEntity ----

class TrophyEntity : public Engine::Behaviour {
public:
    Trophy m_trophy = Trophy::Invalid;
    Engine::Ref<Engine::GameObject> m_black;
    // From the last grade to the first: grade step s (1..3) is m_steps[size - s].
    std::vector<Engine::Ref<Engine::GameObject>> m_steps;
    int m_currStep = -1;

    // Only the model of grade step `step` shows, in the silhouette or the trophy material.
    void ShowStep(int step, const Engine::MaterialPtr& blackMat, const Engine::MaterialPtr& trophyMat,
                  bool isBlack);
    // The same, keeping the model's own materials.
    void ShowStep(int step);
    // Nothing shows: neither the silhouette nor a grade.
    void Locked();
    // Only the silhouette shows.
    void ShowBlack();
    // The model of grade step `step`, or null outside 1..size.
    Engine::GameObject* GetStep(int step) const;

private:
    Engine::GameObject* ShowOnly(int step);
};

// ---- TrophyHandler ----

class TrophyHandler : public Engine::Behaviour {
public:
    Engine::MaterialPtr m_blackMat;
    Engine::MaterialPtr m_trophyMat;
    std::vector<Engine::Ref<TrophyEntity>> m_trophies;
    Engine::Ref<CombineEffect> m_unlockedEffect;

    // When the level starts: the current level's trophy, as a silhouette at its grade.
    void ShowNextTropy();
    // After the level is won (the level has already moved on): the trophy it earned.
    void ShowEarnedTropy();
    TrophyEntity* GetTrophy(Trophy trophy) const;

private:
    void HideAll();
};
