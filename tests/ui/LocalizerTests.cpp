/*
 * Checks how menu texts are read from a file, looked up by key and put on labels. The first two
 * tests point Resources at a temporary folder, with or without a menu file, before they create the
 * Runtime and ask for the localiser, so that it loads from there. The last test leaves the root
 * alone and checks the real menu text against a list of keys and the placeholders each must hold.
 * An unknown key gives an empty string throughout, so blank text stands for a missing entry.
 */
#include "PagesKit.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Resources.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "tests/TempDir.h"
#include "ui/QVLocalizerText.h"
#include "ui/theLocalizer.h"

#include <filesystem>

using namespace Engine;

namespace {
// A data root holding one menu text file, for the length of a test.
struct DataRoot {
    TempDir dir;
    // Initialised before the constructor body runs, so it holds the old root. The destructor body
    // puts that root back before dir itself is destroyed.
    std::filesystem::path previous = Resources::Root();
    // A null menu still creates the folder but writes no Menu.txt, which is the missing-file case.
    explicit DataRoot(const std::string* menu) {
        std::filesystem::create_directories(dir / "Text/Eng");
        if (menu) TempDir::Write(dir / "Text/Eng/Menu.txt", *menu);
        Resources::SetRoot(dir.path());
    }
    ~DataRoot() { Resources::SetRoot(previous); }
};

QVLocalizerText* MakeLabel(const char* key) {
    GameObject* go = GameObject::Create(key);
    go->AddComponent<RectTransform>();
    RichText* t = go->AddComponent<RichText>();
    // Must come before QVLocalizerText is added: the tests read the tag and the translated label
    // straight away, without running a frame.
    t->SetText(key); // the authored text is the key
    return go->AddComponent<QVLocalizerText>();
}
} // namespace

TEST(theLocalizer, LooksUpKeysFromTheMenuFile) {
    // The doubled backslash puts a backslash and an n into the file, not a line break, so the
    // loader has to turn the pair into one.
    const std::string menu = "Menu\n{\nHELLO \"first\"\nHELLO \"Hello there\"\nTWO_LINES \"one\\ntwo\"\n"
                             "BARE word\nEMPTY\n// a comment\n}\n";
    for (bool dictionary : {true, false}) {
        SCOPED_TRACE(dictionary ? "map" : "hash table");
        theLocalizer::SetUseDictionary(dictionary);
        // Declared before the Runtime and so destroyed after it: the root changes back only once
        // the Runtime is gone.
        DataRoot data(&menu);
        Runtime rt;
        theLocalizer* loc = theLocalizer::I();
        ASSERT_NE(loc, nullptr);
        EXPECT_EQ(loc, theLocalizer::Initialize()) << "one localiser";
        EXPECT_EQ(loc->GetText("HELLO"), "Hello there") << "the later line wins";
        EXPECT_EQ(loc->GetText("TWO_LINES"), "one\ntwo");
        EXPECT_EQ(loc->GetText("BARE"), "word");
        EXPECT_EQ(loc->GetText("EMPTY"), "");
        EXPECT_EQ(loc->GetText("hello"), "") << "keys are case-sensitive";
        EXPECT_EQ(loc->GetText("NOT_A_KEY"), "");
        loc->AddText("CODE", "a\\nb");
        EXPECT_EQ(loc->GetText("CODE"), "a\nb");

        QVLocalizerText* label = MakeLabel("HELLO");
        EXPECT_EQ(label->m_tag, "HELLO");
        EXPECT_EQ(label->GetLabel(), "Hello there");
        EXPECT_EQ(MakeLabel("UNKNOWN")->GetLabel(), "") << "an unknown key leaves the label blank";

        EXPECT_TRUE(loc->Add("Text/Eng/Menu", true)); // collected instead of stored
        // The five entries are HELLO twice, TWO_LINES, BARE and EMPTY. Duplicates are kept in file
        // order, so index 1 is the second HELLO; the heading and the comment line add nothing.
        EXPECT_EQ(loc->m_tempList.size(), 5u);
        EXPECT_EQ(loc->m_tempList[1].m_text, "Hello there");
        EXPECT_FALSE(loc->Add("Text/Eng/Nothing", false));
    }
    // The choice outlives the loop, whose last round leaves it false, so it is set back for the
    // tests that follow.
    theLocalizer::SetUseDictionary(true);
}

TEST(theLocalizer, MissingFileLeavesEveryLabelBlank) {
    DataRoot data(nullptr);
    Runtime rt;
    // The capture has to start before the localiser is first asked for, because that is when the
    // missing file is logged.
    ScopedLogCapture log;
    theLocalizer* loc = theLocalizer::I();
    ASSERT_NE(loc, nullptr);
    EXPECT_TRUE(log.Contains("Text/Eng/Menu"));
    EXPECT_EQ(loc->GetText("MB_OK"), "");
    EXPECT_EQ(MakeLabel("MB_OK")->GetLabel(), "");
    EXPECT_TRUE(loc->m_dTags.empty());
}

TEST(theLocalizer, ShippedMenuTextHasEveryKeyTheGameAsksFor) {
    Runtime rt;
    theLocalizer* loc = theLocalizer::I();
    struct Key {
        const char* key;
        int places; // how many of {0}, {1} it must hold
    };
    const Key keys[] = {
        {"MENU_COMBO_PREFIX_TEXT", 1},
        {"MENU_SWIPE_TO_ANSWER_TEXT", 0},
        {"MENU_TOP_TO_WIN", 2},
        {"MENU_PP_TEXT", 0},
        {"MENU_GIFT_NEW_SKIN_TEXT", 0},
        {"MENU_GIFT_NEW_DANCE_TEXT", 0},
        {"MENU_GIFT_GOT_NEW_SKIN_TEXT", 0},
        {"MENU_GIFT_GOT_NEW_DANCE_TEXT", 0},
        {"MENU_BET_DESCRIPTIONS_TEXT", 1},
        {"MENU_BET_YOU_NEED_COINS_TEXT", 1},
        {"MENU_BEST_PRIZE_TEXT", 1},
        {"MENU_PP_REDEEM_NEEDED_DESC_TEXT", 1},
        {"MENU_PP_REDEEM_RULES_DESC_TEXT", 1},
        {"MENU_PP_REDEEM_TIPS_DESC_TEXT", 1},
        {"MENU_SHOP_GET_FREE_COINS", 1},
        {"MENU_THANKS_AD_TEXT", 0},
        {"MENU_SHOWING_AD_TEXT", 0},
        {"MENU_IN_USE", 0},
        {"MENU_USE", 0},
        {"MB_YES", 0},
        {"MB_NO", 0},
        {"MB_OK", 0},
        {"MB_CANCEL", 0},
        {"MB_QUIT", 0},
        {"MB_CONTINUE", 0},
        {"MB_RETRY", 0},
        {"MB_LATER", 0},
        {"MB_RATE", 0},
        {"MB_WATCH", 0},
        {"TROPHY_INVALID", 0},
        {"TROPHY_ROOKIE", 0},
        {"TROPHY_SEMIPRO", 0},
        {"TROPHY_PRO", 0},
        {"TROPHY_EXPERT", 0},
        {"TROPHY_MASTER", 0},
        {"TROPHY_LEGEND", 0},
        {"TROPHY_ROCKETEER", 0},
        {"TROPHY_EXTRACUP", 0},
        {"MENU_CROWN_RULE_TEXT", 0},
    };
    for (const Key& k : keys) {
        const std::string& text = loc->GetText(k.key);
        SCOPED_TRACE(k.key);
        // A missing key also reads as empty, so this catches absent entries as well as blank ones.
        EXPECT_FALSE(text.empty());
        // With places 1, {0} must be present and {1} absent; with 2 both must be there, and with 0
        // neither.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(text.find("{" + std::to_string(i) + "}") != std::string::npos, i < k.places) << text;
        // Markup in the texts is well formed: nothing of it shows as text.
        EXPECT_EQ(StripRichText(text).find('<'), std::string::npos) << text;
    }
}
