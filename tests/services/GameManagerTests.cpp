// The game manager as the start-up builds it: it becomes the one manager, and a fresh
// install wears the first body and colour of the catalogue.
#include "content/race/Runners.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/SkinHandler.h"
#include "progress/UserData.h"
#include "racers/ResourcesManager.h"
#include "services/GameManager.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// The caller reads the player's skin and colour without running a frame first, so the manager has
// to do its start-up work by the time the scope closes. Both links, to the skin handler and to the
// resources manager, are therefore set inside it.
GameManager* MakeManager() {
    BuildScope scope;
    GameObject* go = GameObject::Create("GameManager");
    auto* rs = go->AddComponent<ResourcesManager>();
    GameObject* catalogue = GameObject::Create("SkinCatalogue", go->transform());
    Content::BuildSkinCatalogue(catalogue->transform());
    catalogue->SetActive(false);
    rs->m_skinHandler = catalogue->GetComponent<SkinHandler>();
    auto* gm = go->AddComponent<GameManager>();
    gm->m_rsManager = rs;
    return gm;
}
} // namespace

TEST(GameManager, BecomesTheManagerAndDressesOnlyAFreshPlayer) {
    struct Case {
        const char* name;
        int storedSkin, storedCol; // -1: nothing stored
        int skin, col;
    };
    // Skin and colour are filled in separately: with only colour 13 stored, the skin becomes 0 and
    // the colour stays 13.
    const Case cases[] = {
        {"fresh install", -1, -1, 0, 10},
        {"returning player", 1, 12, 1, 12},
        {"colour only", -1, 13, 0, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        PlayerPrefs::SetStore(nullptr);
        UserData::Init();
        // Stored before MakeManager(), since the manager decides on creation what the player
        // lacks.
        if (c.storedSkin >= 0) UserData::SetSkinOwned(c.storedSkin, true, true);
        if (c.storedCol >= 0) UserData::SetColOwned(c.storedCol, true);
        GameManager* gm = MakeManager();
        EXPECT_EQ(GameManager::I.Get(), gm);
        EXPECT_EQ(QV::QVGameManager::I.Get(), gm) << "the base's instance is the same object";
        EXPECT_EQ(UserData::GetCurrentSkin(), c.skin);
        EXPECT_TRUE(UserData::IsSkinOwned(c.skin));
        EXPECT_EQ(UserData::GetCurrentCol(), c.col);
        EXPECT_TRUE(UserData::IsColOwned(c.col));

        Object::Destroy(gm->gameObject());
        // Destruction takes effect with the next frame. Both instance pointers must be empty by
        // then, or the next case would meet the old manager.
        rt.Tick(1.0f / 60.0f);
        EXPECT_EQ(GameManager::I.Get(), nullptr);
        EXPECT_EQ(QV::QVGameManager::I.Get(), nullptr);
    }
}
