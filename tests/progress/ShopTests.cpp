// The shop's ground: the catalogue and its prices, the price texts, a purchase paid and
// owned in one write of the store, and a save whose selection the catalogue no longer has.
#include "content/race/Runners.h"
#include "platform/anim/AnimatorController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "progress/ShopPurchase.h"
#include "progress/SkinDesc.h"
#include "progress/SkinHandler.h"
#include "progress/UISkinButton.h"
#include "progress/UserData.h"
#include "racers/CharacterSkin.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

using Content::SkinItem;
using Engine::PlayerPrefs;

namespace {

// A store that writes through to an in-memory one, counts the writes, and can refuse the
// one-step replacement as a full disk would.
class WatchedStore : public Engine::KeyValueStore {
public:
    // Holds the actual entries; this class adds the counting and the refusal on top.
    std::unique_ptr<Engine::KeyValueStore> inner = Engine::SettingsStore::OpenInMemory();
    // Affects ReplaceAll alone, so single values can still be written while it is set.
    bool failReplace = false;
    // Calls are counted, not successes: a refused replacement still raises `replaces`.
    int sets = 0, replaces = 0;

    std::optional<Engine::SettingValue> Get(std::string_view key) const override { return inner->Get(key); }
    bool Set(std::string_view key, const Engine::SettingValue& value) override {
        ++sets;
        return inner->Set(key, value);
    }
    bool HasKey(std::string_view key) const override { return inner->HasKey(key); }
    bool DeleteKey(std::string_view key) override { return inner->DeleteKey(key); }
    bool DeleteAll() override { return inner->DeleteAll(); }
    std::vector<Engine::SettingEntry> Entries() const override { return inner->Entries(); }
    bool ReplaceAll(const std::vector<Engine::SettingEntry>& entries) override {
        ++replaces;
        // A refusal never reaches the inner store, so the old entries stay whole, as a failed
        // one-step replacement must leave them.
        return !failReplace && inner->ReplaceAll(entries);
    }
};

class ShopTest : public ::testing::Test {
protected:
    // Borrowed: PlayerPrefs owns the store, so the pointer is good only until TearDown or the next
    // SetUp.
    WatchedStore* store = nullptr;
    void SetUp() override {
        auto s = std::make_unique<WatchedStore>();
        store = s.get();
        PlayerPrefs::SetStore(std::move(s));
    }
    void TearDown() override { PlayerPrefs::Close(); }
};

} // namespace

// ---------------------------------------------------------------- catalogue and prices

TEST(ShopCatalogue, HasEnoughOfEveryKindAtPricesOfAFewRaces) {
    int shapes = 0, colours = 0, specials = 0;
    std::set<int> ids;
    std::set<std::tuple<int, int, float, float, float>> bodies;
    for (const SkinItem& s : Content::SkinCatalogue()) {
        SCOPED_TRACE(s.name);
        // insert reports false in `second` for an id already seen, which is how a duplicate fails
        // here.
        EXPECT_TRUE(ids.insert(s.id).second) << "ids are the store's keys: one item each";
        // A price of 0 marks a free entry and is exempt from the range, which is given in races'
        // worth of coins.
        if (s.price > 0) {
            EXPECT_GE(s.price, Content::MIN_PRICE_RACES * Content::SHOP_RACE_COINS);
            EXPECT_LE(s.price, Content::MAX_PRICE_RACES * Content::SHOP_RACE_COINS);
        }
        switch (s.kind) {
        case SkinItem::Kind::Shape:
            ++shapes;
            // A body differs from every other in its build or its headgear.
            EXPECT_TRUE(bodies
                            .insert({static_cast<int>(s.body.body), static_cast<int>(s.body.hat),
                                     s.body.width, s.body.height, s.body.headSize})
                            .second);
            break;
        case SkinItem::Kind::Colour: ++colours; break;
        case SkinItem::Kind::Special: ++specials; break;
        }
    }
    EXPECT_GE(shapes, 12);
    EXPECT_GE(colours, 10);
    EXPECT_GE(specials, 6);
    // A fresh install gets the first body and the first colour for nothing.
    const auto& all = Content::SkinCatalogue();
    // The order of the catalogue matters: its first entry must be a free body, and the first entry
    // after the bodies must be a free colour. The loop stops at that entry, so later ones are not
    // held to this.
    EXPECT_EQ(all.front().kind, SkinItem::Kind::Shape);
    EXPECT_EQ(all.front().price, 0);
    for (const SkinItem& s : all)
        if (s.kind != SkinItem::Kind::Shape) {
            EXPECT_EQ(s.kind, SkinItem::Kind::Colour) << "the first skin that is not a body is a colour";
            EXPECT_EQ(s.price, 0);
            break;
        }

    const auto& dances = Content::DanceCatalogue();
    EXPECT_GE(dances.size(), 8u);
    // Dance 0 is the free one that a new player starts with, so the price range below leaves it
    // out.
    EXPECT_EQ(dances.front().id, 0);
    EXPECT_EQ(dances.front().price, 0);
    // Two dances may share a motion as long as length or speed differs, since the three together
    // must be unique.
    std::set<std::tuple<int, float, float>> moves;
    for (const Content::DanceItem& d : dances) {
        SCOPED_TRACE(d.name);
        if (d.id != 0) {
            EXPECT_GE(d.price, Content::MIN_PRICE_RACES * Content::SHOP_RACE_COINS);
            EXPECT_LE(d.price, Content::MAX_PRICE_RACES * Content::SHOP_RACE_COINS);
        }
        EXPECT_TRUE(moves.insert({static_cast<int>(d.motion), d.length, d.speed}).second)
            << "a dance of its own";
        // The player's body and the opponents' both dance it.
        for (bool opponents : {false, true})
            EXPECT_GE(Content::RunnerController(opponents)->FindState(0, "DANCE_" + std::to_string(d.id)), 0);
    }
    // These states are numbered from 1 up to and including the count, and a result below 0 means
    // that the controller lacks the state.
    for (int i = 1; i <= Content::PREVIEW_IDLE_COUNT; ++i)
        EXPECT_GE(Content::RunnerController(false)->FindState(0, "IDLE_" + std::to_string(i)), 0);
    for (int i = 1; i <= Content::HOME_IDLE_COUNT; ++i)
        EXPECT_GE(Content::RunnerController(false)->FindState(0, "WATCH_TV_" + std::to_string(i)), 0);
}

// Every entry is there from the start, but a model gets its parts only when first shown: the
// catalogue answers for all, and a shown model wears its body, colour and markers.
TEST(ShopCatalogue, ModelsAreBuiltWhenFirstShown) {
    Engine::Runtime rt;
    // These tests have no fixture, so the store is set here by hand and closed at the end.
    PlayerPrefs::SetStore(Engine::SettingsStore::OpenInMemory());
    Engine::GameObject* go = Engine::GameObject::Create("Catalogue");
    Content::BuildSkinCatalogue(go->transform());
    auto* handler = go->GetComponent<SkinHandler>();
    const auto& all = Content::SkinCatalogue();
    ASSERT_EQ(handler->m_skins.size(), all.size());
    // A model counts as built only with its flag set and its animator, renderer and crown marker
    // all present, so a half-built one shows up as missing.
    const auto built = [&] {
        int n = 0;
        for (const auto& s : handler->m_skins)
            n += s->m_built && s->m_animator && s->m_skinnedMeshRenderer && s->m_crownMarker;
        return n;
    };
    EXPECT_EQ(built(), 0);
    // The -1 stands for an entry without a description, which then fails the comparison by name
    // instead of dereferencing null.
    for (const SkinItem& e : all)
        EXPECT_EQ(handler->GetDesc(e.id) ? handler->GetDesc(e.id)->m_price : -1, e.price) << e.name;

    // Entry 1 rather than 0, so that switching to entry 0 further down is a real change of model.
    const SkinItem* shape = &all[1];
    const SkinItem* colour = nullptr;
    for (const SkinItem& e : all)
        if (e.kind == SkinItem::Kind::Colour && !colour) colour = &e;
    ASSERT_TRUE(shape->kind == SkinItem::Kind::Shape && colour);
    CharacterSkin* shown = handler->UpdateUISkin(shape->id, colour->id);
    ASSERT_EQ(shown, handler->GetSkinByID(shape->id));
    EXPECT_EQ(built(), 1);
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    EXPECT_EQ(shown->m_skinnedMeshRenderer->material()->color, colour->col) << "the body wears the colour";
    // Asking for the same pair again must return the same model without adding parts, which the
    // child count then confirms.
    EXPECT_EQ(handler->UpdateUISkin(shape->id, colour->id), shown);
    EXPECT_EQ(shown->gameObject()->transform()->childCount(), 3) << "built once: the rig and two markers";
    handler->UpdateUISkin(all[0].id, colour->id);
    // The earlier model is hidden but stays built, so the count goes from 1 to 2.
    EXPECT_EQ(built(), 2);
    EXPECT_FALSE(shown->gameObject()->activeSelf());
    PlayerPrefs::Close();
}

TEST(ShopCatalogue, PriceTextsShowThePlainNumberWithTheCoin) {
    // The amount is written without a thousands separator. The signed forms below put the sign
    // themselves, so the minus text is given a positive 35.
    EXPECT_EQ(UISkinButton::GetPriceText(1500), "<color=#F8F68C>1500<sprite=0></color>");
    EXPECT_EQ(UISkinButton::GetPlusCoinText(200), "<color=#F8F68C>+200<sprite=0></color>");
    EXPECT_EQ(UISkinButton::GetMinusCoinText(35), "<color=#F8F68C>-35<sprite=0></color>");
}

// ---------------------------------------------------------------- purchases

TEST_F(ShopTest, APurchasePaysAndOwnsInOneWrite) {
    using Item = ShopPurchase::Item;
    struct Case {
        const char* name;
        Item item;
        // `shapeAfter` is the body to wear once a colour is bought; -1 leaves the worn skin alone.
        int id, price, shapeAfter;
        int skin, col, dance, oldShape; // after; -1: as before
    };
    // Bodies and special skins change the worn skin, but a special one leaves the remembered body
    // at 3. Skin 22 over body 3 is therefore the starting point wherever the worn skin has to
    // stay.
    const Case cases[] = {
        {"a body", Item::Shape, 4, 600, -1, 4, 10, 0, 4},
        {"a special skin", Item::Special, 22, 1000, -1, 22, 10, 0, 3},
        {"a colour goes back to the last body", Item::Colour, 14, 300, 3, 3, 14, 0, 3},
        {"a colour on the body worn", Item::Colour, 15, 300, -1, 22, 15, 0, 3},
        {"a dance", Item::Dance, 5, 500, -1, 22, 10, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already run once for the test; running it again gives this case an empty store
        // and a counter at 0.
        SetUp();
        UserData::SetCoins(1200);
        UserData::SetLastLevel(7);
        // Makes 3 both the worn skin and the remembered body, which is where the 3 in the expected
        // `oldShape` values comes from.
        UserData::SetSkinOwned(3, true, true);
        // With no body to go back to, the colour must land on the skin already worn. Wearing 22
        // tells that apart from a return to body 3.
        if (c.shapeAfter < 0 && c.item == Item::Colour) UserData::SetCurrentSkin(22, false);
        if (c.item == Item::Dance) UserData::SetCurrentSkin(22, false);
        UserData::SetColOwned(10, true);
        const int setsBefore = store->sets;
        ASSERT_TRUE(ShopPurchase::Buy(c.item, c.id, c.price, c.shapeAfter));
        // Coins, ownership and selection must arrive together: with separate writes, a stop in
        // between could take the coins without giving the item. For the body, 1200 - 600 leaves
        // 600.
        EXPECT_EQ(store->replaces, 1) << "one transaction";
        EXPECT_EQ(UserData::GetCoins(), 1200 - c.price);
        EXPECT_EQ(UserData::GetCurrentSkin(), c.skin);
        EXPECT_EQ(UserData::GetCurrentCol(), c.col);
        EXPECT_EQ(UserData::GetCurrentWinAnim(), c.dance);
        EXPECT_EQ(UserData::GetOldShapeSkin(), c.oldShape);
        EXPECT_EQ(UserData::GetLastLevel(), 7) << "the rest of the save stays";
        EXPECT_TRUE(c.item == Item::Dance ? UserData::IsWinAnimOwned(c.id) : UserData::IsSkinOwned(c.id));
        // A colour is recorded as owned in two places, as a skin and as a colour, and both must be
        // set.
        if (c.item == Item::Colour) {
            EXPECT_TRUE(UserData::IsColOwned(c.id));
        }
        // What the store holds is what the game shows, read afresh.
        UserData::ClearCache();
        EXPECT_EQ(UserData::GetCoins(), 1200 - c.price);
        EXPECT_EQ(UserData::GetCurrentSkin(), c.skin);
        EXPECT_GE(store->sets, setsBefore) << "the cache refresh may write the same values again";
        TearDown();
    }
}

TEST_F(ShopTest, AShortWalletOrAFailedWriteBuysNothing) {
    UserData::SetCoins(250);
    UserData::SetSkinOwned(0, true, true);
    // 250 coins against a price of 300: the purchase is turned down before the store is asked to
    // replace anything.
    EXPECT_FALSE(ShopPurchase::Buy(ShopPurchase::Item::Shape, 4, 300));
    EXPECT_EQ(store->replaces, 0);
    EXPECT_EQ(UserData::GetCoins(), 250);
    EXPECT_FALSE(UserData::IsSkinOwned(4));

    // The disk refuses the write: neither the coins nor the item move, in memory or stored.
    UserData::SetCoins(900);
    // Now the wallet would do, 900 against 300, so the refusal can only come from the store.
    store->failReplace = true;
    EXPECT_FALSE(ShopPurchase::Buy(ShopPurchase::Item::Shape, 4, 300));
    // Read before the cache is cleared, this shows the values in memory; the same checks after
    // ClearCache show the stored ones.
    EXPECT_EQ(UserData::GetCoins(), 900);
    EXPECT_EQ(UserData::GetCurrentSkin(), 0);
    UserData::ClearCache();
    EXPECT_EQ(UserData::GetCoins(), 900);
    EXPECT_FALSE(UserData::IsSkinOwned(4));
    EXPECT_EQ(UserData::GetCurrentSkin(), 0);

    store->failReplace = false;
    // The boundary case: a price equal to the wallet is accepted and leaves exactly 0.
    EXPECT_TRUE(ShopPurchase::Buy(ShopPurchase::Item::Shape, 4, 900)) << "the whole wallet is enough";
    EXPECT_EQ(UserData::GetCoins(), 0);
}

// ---------------------------------------------------------------- stored selections

TEST_F(ShopTest, ASelectionTheCatalogueLacksFallsBackToTheFirstFreeItem) {
    struct Case {
        const char* name;
        // The three selections are judged separately, so one bad id does not reset the others: 22,
        // 14 and a lost body 88 become 22, 14 and 0.
        int skin, col, oldShape; // stored; -1: nothing
        // Skin and body fall back to 0 and the colour to 10. An id that exists but is of the wrong
        // kind, such as colour 12 worn as a skin, falls back like an unknown one.
        int wantSkin, wantCol, wantOldShape;
    };
    const Case cases[] = {
        {"fresh install", -1, -1, -1, 0, 10, 0},
        {"an unknown skin", 99, 13, 99, 0, 13, 0},
        {"a colour worn as a skin", 12, 13, 12, 0, 13, 0},
        {"an unknown colour", 4, 77, 4, 4, 10, 4},
        {"a body as the colour", 4, 3, 4, 4, 10, 4},
        {"a special skin with a lost body", 22, 14, 88, 22, 14, 0},
        {"a good save", 22, 14, 5, 22, 14, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the store is set, so the store goes to this case's runtime and is closed
        // again by TearDown while that runtime still lives.
        Engine::Runtime rt;
        SetUp();
        UserData::SetCoins(345);
        UserData::SetSkinOwned(42, true, false); // an owned item no entry has is left alone
        // The remembered body goes in before the worn skin. The flag false leaves the body as it
        // is, so 5 and then 22 gives skin 22 over body 5; the other way round, 5 would end up
        // worn.
        if (c.oldShape >= 0) UserData::SetCurrentSkin(c.oldShape, true);
        if (c.skin >= 0) UserData::SetCurrentSkin(c.skin, false);
        if (c.col >= 0) UserData::SetCurrentCol(c.col);
        SkinHandler* handler = nullptr;
        {
            Engine::BuildScope scope;
            Engine::GameObject* go = Engine::GameObject::Create("Catalogue");
            Content::BuildSkinCatalogue(go->transform());
            handler = go->GetComponent<SkinHandler>();
        }
        // Has to run after the catalogue is built, since the stored ids are judged against its
        // entries.
        handler->EnsureSelection();
        EXPECT_EQ(UserData::GetCurrentSkin(), c.wantSkin);
        EXPECT_EQ(UserData::GetCurrentCol(), c.wantCol);
        EXPECT_EQ(UserData::GetOldShapeSkin(), c.wantOldShape);
        EXPECT_TRUE(UserData::IsSkinOwned(0));
        EXPECT_TRUE(UserData::IsColOwned(10)) << "free entries are owned";
        EXPECT_FALSE(UserData::IsSkinOwned(1)) << "priced ones are not";
        // Repairing the selection must not tidy up ownership or touch the wallet: item 42 has no
        // entry, yet it stays owned.
        EXPECT_TRUE(UserData::IsSkinOwned(42));
        EXPECT_EQ(UserData::GetCoins(), 345);
        // The runner wears what is selected.
        const CharacterSkin* worn = handler->UpdateSkin();
        // Ends the test here if nothing is worn, as a null pointer would make the comparison below
        // meaningless.
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(worn, handler->GetSkinByID(c.wantSkin));
        TearDown();
    }
}
