// The templates built in code: every level template, through the level loader, yields its
// gates in track order with the markers and the finish the race needs; the UI root holds
// its pages.
#include "content/race/Gates.h"
#include "content/race/Levels.h"
#include "content/ui/UIRoot.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "progress/UIBetCoins.h"
#include "progress/UIBoxUnlock.h"
#include "progress/UIGachaMachine.h"
#include "progress/UILuckySpin.h"
#include "progress/UIMysteryChest.h"
#include "progress/UIPPAdd.h"
#include "progress/UIPPRedeem.h"
#include "progress/UIProgressReward.h"
#include "progress/UIShop.h"
#include "progress/UISupplyBox.h"
#include "progress/UserData.h"
#include "questions/AnswerGate.h"
#include "questions/QuestionGate.h"
#include "questions/SpecialQuestionAnimGate.h"
#include "race/FinishLine.h"
#include "race/LevelEntity.h"
#include "race/LevelLoader.h"
#include "race/LevelResources.h"
#include "race/Randomizer.h"
#include "racers/LevelOppPosMarkers.h"
#include "racers/PosMarker.h"
#include "services/UIQVCrossPromotion.h"
#include "services/UIQVCrossPromotionBanner.h"
#include "ui/UIBonus.h"
#include "ui/UIBonusRevive.h"
#include "ui/UIBoss.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UIHud.h"
#include "ui/UILose.h"
#include "ui/UIPause.h"
#include "ui/UIQVMessageBox.h"
#include "ui/UIQVRateMenu.h"
#include "ui/UIQVRatePopup.h"
#include "ui/UIShowingIAd.h"
#include "ui/UITUTWin.h"
#include "ui/UITextPopupMenu.h"
#include "ui/UIWin.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Builds the level of the stored level and round the way the loader scene does.
void LoadLevel(LevelMode mode) {
    // The scope stays open until the function returns, so the loader's resources and template are
    // filled in while it is still open. The caller reads LoadedLevel straight afterwards without a
    // tick, so the level has to be built by the end of this call.
    BuildScope scope;
    GameObject* go = GameObject::Create("LevelLoader");
    Content::AddLevelResources(*go, mode);
    auto* loader = go->AddComponent<LevelLoader>();
    // The resources are looked up on the loader's own object, so AddLevelResources has to run
    // before this line.
    loader->m_lvlResources = go->GetComponent<LevelResources>();
    loader->m_lvlTemplate = Content::LevelTemplate(mode);
}
} // namespace

TEST(LevelTemplates, EveryModeBuildsItsGatesInTrackOrderWithMarkersAndAFinish) {
    // The level and round go into the saved progress, while the mode is handed to the loader
    // directly. The name only labels failures.
    struct Case {
        const char* name;
        int level, round;
        LevelMode mode;
    };
    // The normal and special rows share level 12 and differ in round, 2 against 0. The level
    // number alone therefore can't tell them apart, and the special row is left out of the
    // ModeForLevel check below.
    const Case cases[] = {
        {"tutorial", 0, 0, LevelMode::Normal},  {"normal", 12, 2, LevelMode::Normal},
        {"fly", 8, 1, LevelMode::Fly},          {"swim", 10, 0, LevelMode::Swim},
        {"special", 12, 0, LevelMode::Special},
    };
    // This is the largest runner count found over levels 0 to 200. Every case is held to it, not
    // to the count of its own level, so a level template must have enough starting places for the
    // fullest race in that range.
    int mostOpponents = 0;
    for (int l = 0; l <= 200; ++l)
        mostOpponents = std::max(mostOpponents, Randomizer::GetCharacterNumber(l, true));

    for (const Case& c : cases) {
        // The checks must hold whatever the random draw, so each mode is built from three seeds.
        // They are fixed, so a failure can be repeated from the seed in the trace.
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
            Runtime rt;
            Random::InitState(seed);
            PlayerPrefs::SetStore(nullptr);
            UserData::Init();
            // Level and round must be stored before LoadLevel, which is told only the mode. The
            // length check further down uses the same two numbers.
            UserData::SetLastLevel(c.level);
            UserData::SetLastRound(c.round);
            if (c.mode != LevelMode::Special) {
                ASSERT_EQ(Content::ModeForLevel(c.level), c.mode);
            }
            // LoadedLevel is static and outlives a pass of the loop. Clearing it first means that
            // a level found afterwards was set by this load and is not left from the previous
            // seed.
            LevelLoader::LoadedLevel = nullptr;
            LoadLevel(c.mode);
            LevelEntity* level = LevelLoader::LoadedLevel.Get();
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->m_mode, c.mode);

            std::vector<QuestionGate*> gates =
                level->gameObject()->GetComponentsInChildren<QuestionGate>(true);
            for (QuestionGate* g : gates)
                EXPECT_TRUE(g->m_leftGate && g->m_rightGate) << "a gate has both sides";
            FinishLineHandler* finish = level->m_finishHandler.Get();
            ASSERT_NE(finish, nullptr);
            EXPECT_TRUE(finish->m_cameraTM) << "the camera's finish framing";
            EXPECT_NE(finish->gameObject()->GetComponentInChildren<FinishLine>(true), nullptr);

            // A special level puts its five questions at one position, so the order and spacing
            // checks of the other modes can't apply. Equal positions are required here instead.
            if (c.mode == LevelMode::Special) {
                auto* special = dynamic_cast<LevelSpecialEntity*>(level);
                ASSERT_NE(special, nullptr);
                ASSERT_NE(special->GetGate(), nullptr);
                EXPECT_EQ(gates.size(), 5u);
                for (QuestionGate* g : gates)
                    EXPECT_EQ(g->transform()->position(), special->GetGate()->transform()->position())
                        << "every question is asked at the one special gate";
            } else {
                // The count must match what Randomizer gives for the stored level and round. A
                // mismatch ends the test before the spacing loop and gates.back() rely on the
                // list.
                ASSERT_EQ(static_cast<int>(gates.size()), Randomizer::GetLength(c.level, c.round));
                // Built in track order and far enough apart that the race's sort keeps it.
                for (size_t i = 0; i < gates.size(); ++i) {
                    const float z = gates[i]->transform()->position().z;
                    // The first gate has only a lower bound, and each later one must lie more than
                    // 60 beyond its neighbour. With a first gate at 85, the second has to be past
                    // 145 and the third more than 60 past that.
                    if (i == 0)
                        EXPECT_GE(z, 85.0f) << "room to run up to the first gate";
                    else
                        EXPECT_GT(z, gates[i - 1]->transform()->position().z + 60.0f);
                }
                // Level 0 is no save's level (play starts at 1): its finish follows the first segment.
                if (c.level > 0) {
                    // The margin is measured from the last gate in the list, which the loop above
                    // has shown to be the farthest. With that gate at 145, the finish must be past
                    // 175.
                    EXPECT_GT(finish->transform()->position().z,
                              gates.back()->transform()->position().z + 30.0f)
                        << "the finish lies beyond the last gate";
                }
                // Names are compared because an instance keeps no other visible link to its
                // template here. The lesson gate is the first entry of QuestionGateTemplates, so
                // reordering that list breaks this check.
                if (c.level == 0) {
                    const std::string tutorial = Content::QuestionGateTemplates().front().name();
                    for (QuestionGate* g : gates)
                        EXPECT_EQ(g->gameObject()->name(), tutorial) << "the first race uses the lesson gate";
                }
            }

            // The markers are reached through the level, and the player's own marker must be set
            // before the search below compares against it.
            LevelOppPosMarkers* markers = level->m_posMarkers.Get();
            ASSERT_NE(markers, nullptr);
            ASSERT_TRUE(markers->m_playerPosMarker);
            // The player's marker has to be one of the entries in m_markers, matched as the same
            // object. The two counts below depend on this when they take one away for the player.
            EXPECT_NE(std::find_if(markers->m_markers.begin(), markers->m_markers.end(),
                                   [&](const Ref<PosMarker>& m) { return m == markers->m_playerPosMarker; }),
                      markers->m_markers.end());
            // One marker belongs to the player, so 10 opponents would need at least 11 markers.
            EXPECT_GE(static_cast<int>(markers->m_markers.size()) - 1, mostOpponents)
                << "a start for every computer runner";
            // The marker object's children are counted as well as the list, with the same one
            // taken off for the player, so the two must both be long enough.
            EXPECT_GE(static_cast<int>(markers->gameObject()->transform()->childCount()) - 1, mostOpponents);
            // Both opponent lists need at least one entry, or there would be nothing to pick a
            // runner from.
            EXPECT_FALSE(markers->m_oppPrefabs.empty());
            EXPECT_FALSE(markers->m_oppSPrefabs.empty());
        }
    }
}

TEST(UIRootTemplate, HoldsEveryPageUnderOneManager) {
    Runtime rt;
    PlayerPrefs::SetStore(nullptr);
    UserData::Init();
    GameObject* root = UIRoot::Create();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), UIRoot::kName);
    rt.Tick(1.0f / 60.0f);
    ASSERT_TRUE(UIHandler::I);
    EXPECT_EQ(UIHandler::I->gameObject(), root);
    EXPECT_EQ(EventSystem::current(), root->GetComponent<EventSystem>());
    UIHandler& ui = *UIHandler::I;
    // Each page is looked up by its type, so the array holds one entry for each page class
    // expected under the root. A new page has to be added here too, because the final count is
    // compared with this array.
    UIPage* pages[] = {ui.GetMenu<UITextPopupMenu>(),
                       ui.GetMenu<UIHud>(),
                       ui.GetMenu<UIHome>(),
                       ui.GetMenu<UIShop>(),
                       ui.GetMenu<UIBonusRevive>(),
                       ui.GetMenu<UIBonus>(),
                       ui.GetMenu<UIBoss>(),
                       ui.GetMenu<UIShowingIAd>(),
                       ui.GetMenu<UIQVMessageBox>(),
                       ui.GetMenu<UIQVRatePopup>(),
                       ui.GetMenu<UIQVRateMenu>(),
                       ui.GetMenu<UIWin>(),
                       ui.GetMenu<UILose>(),
                       ui.GetMenu<UITUTWin>(),
                       ui.GetMenu<UIBetCoins>(),
                       ui.GetMenu<UIMysteryChest>(),
                       ui.GetMenu<UILuckySpin>(),
                       ui.GetMenu<UIGachaMachine>(),
                       ui.GetMenu<UIBoxUnlock>(),
                       ui.GetMenu<UIProgressReward>(),
                       ui.GetMenu<UISupplyBox>(),
                       ui.GetMenu<UIPPAdd>(),
                       ui.GetMenu<UIPPRedeem>(),
                       ui.GetMenu<UIPause>(),
                       ui.GetMenu<UIQVCrossPromotion>(),
                       ui.GetMenu<UIQVCrossPromotionBanner>()};
    for (UIPage* page : pages) {
        // The null check comes first because the trace on the next line already reads the page's
        // object. A missing page ends the test here.
        ASSERT_NE(page, nullptr);
        SCOPED_TRACE(page->gameObject()->name());
        EXPECT_EQ(page->transform()->parent(), root->transform()) << "pages are direct children";
        EXPECT_TRUE(page->m_canvas) << "each page draws on its own canvas";
        EXPECT_TRUE(page->m_canvasGroup) << "and fades through its group";
    }
    // The lookups show that the 26 listed pages exist, and this equality shows that the handler
    // holds no others. A page registered twice would also make the count too high.
    EXPECT_EQ(UIHandler::I->m_menus.size(), std::size(pages));
}
