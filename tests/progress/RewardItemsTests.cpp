// Which reward comes next: the supply box walks on from its stored index past owned items
// and stores where it stopped, the lucky draw never hands out an owned item and stores
// nothing, and the progress reward walks on like the supply box, emptying the fill of every
// item it skips. The game's own lists name only catalogue entries.
#include "RewardKit.h"

#include "content/race/RewardScenes.h"
#include "content/race/Runners.h"
#include "platform/runtime/Random.h"

#include <gtest/gtest.h>
#include <set>

using namespace RewardKit;

namespace {

// The order of the members matters: rt is constructed first, because creating the game object in
// the next initializer needs a running runtime. A new Lists per case also keeps the cases apart.
struct Lists {
    Engine::Runtime rt;
    ResourcesManager* rs = Engine::GameObject::Create("Resources")->AddComponent<ResourcesManager>();
};

// Five skins, 10..14.
std::vector<Item> FiveSkins() { return {Skin(10), Skin(11), Skin(12), Skin(13), Skin(14)}; }

} // namespace

TEST(RewardItems, SupplyIndexWalksPastOwnedItemsAndStoresWhereItStopped) {
    struct Case {
        const char* name;
        int stored;
        std::vector<int> owned; // positions in the list
        int expected;           // position returned and stored; -1 none
    };
    // Traced for the first case: five items, so index 7 becomes 7 % 5 = 2; positions 2 and 3 are
    // owned, so the walk stops at 4. In the third case 3, 4 and 0 are owned and the walk passes
    // the end to reach 1. An index of -1 has to wrap to 4 and not reach outside the list.
    for (const Case& c : {Case{"index past the end wraps: 7 is 2, 2 and 3 owned", 7, {2, 3}, 4},
                          Case{"nothing owned", 1, {}, 1}, Case{"walks round past the end", 3, {3, 4, 0}, 1},
                          Case{"a negative index from an edited save", -1, {}, 4},
                          Case{"everything owned", 2, {0, 1, 2, 3, 4}, -1}}) {
        SCOPED_TRACE(c.name);
        Lists l;
        l.rs->m_boxItems = FiveSkins();
        // Positions turn into skin ids by adding 10, because FiveSkins starts at id 10; the same
        // offset is used in the check of the result.
        for (int at : c.owned)
            UserData::SetSkinOwned(10 + at, false, false);
        UserData::SetSupplyBoxItem(c.stored);
        const std::optional<Item> item = l.rs->GetSupplyBoxItem();
        EXPECT_EQ(l.rs->IsAllSupplyBoxItemUnlocked(), c.expected == -1);
        if (c.expected == -1) {
            EXPECT_FALSE(item);
            // With nothing locked the search has no place to stop, so the old index has to
            // survive; in the last case it stays 2.
            EXPECT_EQ(UserData::GetSupplyBoxItem(), c.stored) << "nothing stored";
            continue;
        }
        ASSERT_TRUE(item);
        EXPECT_EQ(item->m_skinID, 10 + c.expected);
        // The position is stored in its wrapped form, so an index of 7 is replaced by 4 and does
        // not keep growing past the list.
        EXPECT_EQ(UserData::GetSupplyBoxItem(), c.expected);
    }
}

// Skin and dance share id 4 on purpose: if the ownership of one were read for the other, the dance
// would be skipped. The coins at position 0 are passed over although nobody can own them, so the
// walk stops at 1.
TEST(RewardItems, ItemsWithoutSkinOrDanceCountAsUnlockedAndDancesByTheirOwnFlag) {
    Lists l;
    l.rs->m_boxItems = {Coins(300), Dance(4), Skin(4)};
    UserData::SetSkinOwned(4, false, false); // skin 4 owned, dance 4 not
    UserData::SetSupplyBoxItem(0);
    const std::optional<Item> item = l.rs->GetSupplyBoxItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->m_danceID, 4);
    EXPECT_EQ(UserData::GetSupplyBoxItem(), 1);
    UserData::SetWinAnimOwned(4, false);
    // Coins alone cannot keep a list open: with the skin and the dance owned, the list counts as
    // finished.
    EXPECT_TRUE(l.rs->IsAllSupplyBoxItemUnlocked());
}

TEST(RewardItems, LuckyDrawsReachEveryLockedItemAndNeverAnOwnedOne) {
    Lists l;
    l.rs->m_luckyItems = FiveSkins();
    UserData::SetSkinOwned(11, false, false);
    UserData::SetSkinOwned(13, false, false);
    // A value other than the default, so that a draw writing to the stored index would be noticed
    // below.
    UserData::SetSupplyBoxItem(3);
    std::set<int> drawn;
    // Fixed seeds make the test repeatable, and 60 of them leave ample room to reach all three
    // locked skins. The set drops repeats, so comparing it checks both that 10, 12 and 14 turn up
    // and that 11 and 13 do not.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Engine::Random::InitState(seed);
        const std::optional<Item> item = l.rs->GetLuckyItem();
        ASSERT_TRUE(item);
        drawn.insert(item->m_skinID);
    }
    EXPECT_EQ(drawn, (std::set<int>{10, 12, 14}));
    EXPECT_EQ(UserData::GetSupplyBoxItem(), 3) << "a lucky draw stores nothing";
    EXPECT_EQ(UserData::GetProgressItem(), 0);
    for (int id : {10, 12, 14})
        UserData::SetSkinOwned(id, false, false);
    EXPECT_FALSE(l.rs->GetLuckyItem());
    EXPECT_TRUE(l.rs->IsAllLuckItemUnlocked());
}

TEST(RewardItems, ProgressWalksPastOwnedItemsAndEmptiesTheFillOfEachOneSkipped) {
    struct Case {
        const char* name;
        int stored;
        std::vector<int> owned;
        int expected;
        float fillAfter;
    };
    // The fill belongs to the item at the stored index, so it lasts just as long as that index.
    // From 1 with position 1 owned the walk moves to 2 and the 0.4 is emptied; otherwise the next
    // item would begin partly filled. With everything owned there is no next item and the 0.4
    // stays.
    for (const Case& c : {Case{"the item being filled is still locked: its fill stays", 1, {}, 1, 0.4f},
                          Case{"got elsewhere meanwhile: skipped, fill emptied", 1, {1}, 2, 0.0f},
                          Case{"walks round the end", 4, {4, 0}, 1, 0.0f},
                          Case{"everything owned", 0, {0, 1, 2, 3, 4}, -1, 0.4f}}) {
        SCOPED_TRACE(c.name);
        Lists l;
        l.rs->m_progressItems = FiveSkins();
        for (int at : c.owned)
            UserData::SetSkinOwned(10 + at, false, false);
        UserData::SetProgressItem(c.stored);
        // The next call adds to the fill instead of setting it, so it is emptied first to start
        // from exactly 0.4.
        UserData::ResetProgressItemPer();
        UserData::AddProgressItemPer(0.4f);
        const std::optional<Item> item = l.rs->GetProgressItem();
        // Stands before the early continue so that it also covers the case in which no item is
        // found.
        EXPECT_FLOAT_EQ(UserData::GetProgressItemPer(), c.fillAfter);
        if (c.expected == -1) {
            EXPECT_FALSE(item);
            continue;
        }
        ASSERT_TRUE(item);
        EXPECT_EQ(item->m_skinID, 10 + c.expected);
        EXPECT_EQ(UserData::GetProgressItem(), c.expected);
    }
}

TEST(RewardItems, TheGamesListsNameCatalogueEntriesThatAreWonNotSold) {
    Lists l;
    Content::FillRewardLists(*l.rs);
    EXPECT_FALSE(l.rs->m_boxItems.empty());
    EXPECT_FALSE(l.rs->m_luckyItems.empty());
    for (const auto* list : {&l.rs->m_boxItems, &l.rs->m_luckyItems, &l.rs->m_progressItems})
        for (const Item& i : *list) {
            // One number labels either kind, as the unused id is -1: skin 23 reads 2299 and dance
            // 5 reads -95.
            SCOPED_TRACE(i.m_skinID * 100 + i.m_danceID);
            // Comparing the two tests for inequality is an exclusive or: it fails for an entry
            // with neither id as well as for one with both.
            EXPECT_NE(i.m_skinID == -1, i.m_danceID == -1) << "a skin or a dance";
            if (i.m_skinID != -1) {
                const Content::SkinItem* skin = Content::FindSkinItem(i.m_skinID);
                ASSERT_NE(skin, nullptr);
                EXPECT_GT(skin->price, 0) << "a free item would be owned from the start";
                // Nothing has been bought or won in this runtime, so an item that is not locked
                // here would be skipped by the walks and never be handed out.
                EXPECT_TRUE(l.rs->IsSkinLocked(i.m_skinID));
            } else {
                const Content::DanceItem* dance = Content::FindDanceItem(i.m_danceID);
                ASSERT_NE(dance, nullptr);
                EXPECT_GT(dance->price, 0);
                EXPECT_TRUE(l.rs->IsAnimLocked(i.m_danceID));
            }
        }
}
