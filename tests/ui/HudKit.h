#pragma once
// The real UI root on an in-memory store, with a small level of real runners to hand to the
// race screen: enough for the HUD to set up its rank bar and pick its panel and buttons.
#include "content/ui/UIRoot.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "progress/UserData.h"
#include "race/FinishLine.h"
#include "race/LevelEntity.h"
#include "racers/OppPlayer.h"
#include "ui/UIHandler.h"
#include "ui/UIHud.h"

#include <gtest/gtest.h>
#include <vector>

namespace HudKit {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFinishZ = 100.0f;

// A level whose runners stand in rank order; the finish line is kFinishZ from the start.
struct SmallLevel {
    LevelEntity* level = nullptr;
    std::vector<CharacterEntity*> runners; // by index, as the level hands them out
};

inline SmallLevel MakeLevel(LevelMode mode, int count, int playerIndex = 0) {
    Engine::BuildScope scope;
    SmallLevel out;
    Engine::GameObject* go = Engine::GameObject::Create("Level");
    out.level = go->AddComponent<LevelEntity>();
    out.level->m_mode = mode;
    Engine::GameObject* finish = Engine::GameObject::Create("Finish", go->transform());
    finish->transform()->SetPosition({0.0f, 0.0f, kFinishZ});
    finish->AddComponent<FinishLineHandler>();
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* r = Engine::GameObject::Create("Runner", go->transform());
        CharacterEntity* c = nullptr;
        if (i == playerIndex) {
            c = r->AddComponent<CharacterEntity>();
            c->m_isPlayer = true;
        } else {
            auto* opp = r->AddComponent<OppPlayer>();
            out.level->m_oppCharacters.emplace_back(opp);
            c = opp;
        }
        c->SetRank(i);
        out.level->m_rankList.emplace_back(c);
        out.runners.push_back(c);
    }
    return out;
}

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserData::Init();
        UserData::SetLastLevel(3);
        UserData::SetShowPaypal(false);
        UIRoot::Create();
        Frames(1);
        hud = UIHandler::I->GetMenu<UIHud>();
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override { UserData::SetShowPaypal(false); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Tick(kFrame);
    }
    UIRankProgress& Bar() { return *hud->m_rankHandler.Get(); }

    Engine::Runtime rt;
    UIHud* hud = nullptr;
};

} // namespace HudKit
