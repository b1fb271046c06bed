// The message box, the rating prompts and the ad notice in the real UI root: what the player
// sees, what a tap answers, and what is stored.
#include "PagesKit.h"

#include "content/ui/UIRoot.h"
#include "platform/runtime/Time.h"
#include "platform/services/AdsMode.h"
#include "platform/services/Url.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/UserData.h"
#include "qv/QVHelper.h"
#include "services/QVAdsHandler.h"
#include "ui/QVText.h"
#include "ui/UIQVMessageBox.h"
#include "ui/UIQVRateMenu.h"
#include "ui/UIQVRatePopup.h"
#include "ui/UIShowingIAd.h"

#include <optional>

using namespace Engine;
using PagesKit::Frames;
using PagesKit::ScreenCentre;
using PagesKit::Tap;

namespace {

// A page that asked a question and records the answers it is told.
class AskingPage : public UIPage {
public:
    // Kept in the order they arrive, so a test can tell no answer, one answer and a repeated
    // answer apart.
    std::vector<std::pair<MB, std::string>> answers;
    void OnMessageReceiver(MB mb, const std::string& id) override { answers.emplace_back(mb, id); }
};

class MessagePagesTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    void Boot() {
        UserData::Init();
        UIRoot::Create();
        Frames(rt, 1);
        ui = UIHandler::I.Get();
        ASSERT_NE(ui, nullptr);
    }
    // The time scale is global and the rating popup sets it to 0; a test that stopped early would
    // otherwise leave later tests paused.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // The search takes in inactive children and then filters by activeInHierarchy, so a button
    // under a hidden parent does not count as showing. The first match wins, and null means there
    // is none.
    Button* ButtonIn(UIPage* page, const std::string& name, bool activeOnly = true) {
        for (Button* b : page->gameObject()->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->name() == name && (!activeOnly || b->gameObject()->activeInHierarchy()))
                return b;
        return nullptr;
    }
    // Taps the button's place on the screen instead of calling its handler, so the press goes
    // through input as a player's would. A missing button ends Press alone; the calling test goes
    // on to its next check.
    void Press(UIPage* page, const std::string& name) {
        Button* b = ButtonIn(page, name);
        ASSERT_NE(b, nullptr) << name << " is not showing";
        Tap(rt, ScreenCentre(b));
    }

    Runtime rt;
    UIHandler* ui = nullptr;
};

// ---------------------------------------------------------------- message box

TEST_F(MessagePagesTest, MessageBoxShowsTheButtonsAskedForAndCentresALoneOne) {
    UIQVMessageBox* box = UIQVMessageBox::instance.Get();
    ASSERT_NE(box, nullptr);
    GameObject* first = box->m_primaryButton.Get();
    GameObject* second = box->m_secondaryButton.Get();
    GameObject* third = box->m_tertiaryButton.Get();
    // Both slots are read before the first ShowMessage, because the box moves these buttons about
    // afterwards.
    const glm::vec3 secondSlot = second->transform()->localPosition();
    const glm::vec3 thirdSlot = third->transform()->localPosition();
    const glm::vec3 mid = (secondSlot + thirdSlot) * 0.5f;
    // If the two slots were the same, mid would equal both and the position checks below could not
    // tell a centred button from one in its slot.
    ASSERT_NE(secondSlot, thirdSlot);

    struct Case {
        MB primary, secondary, tertiary;
        // One value says two things: whether the button shows at all, and where it must stand if
        // it does.
        std::optional<glm::vec3> secondAt, thirdAt; // none: hidden
    };
    for (const Case& c : {
             // A second or third button without the other goes midway between the two slots; with
             // both showing, each keeps its own slot. The last row follows such a pair, so it
             // proves that a button already back in its slot is centred again.
             Case{MB::OK, MB::INVALID, MB::INVALID, std::nullopt, std::nullopt},
             Case{MB::YES, MB::NO, MB::INVALID, mid, std::nullopt},
             Case{MB::INVALID, MB::INVALID, MB::CANCEL, std::nullopt, mid},
             Case{MB::CONTINUE, MB::RETRY, MB::QUIT, secondSlot, thirdSlot},
             Case{MB::YES, MB::LATER, MB::INVALID, mid, std::nullopt}, // after a box with both
         }) {
        SCOPED_TRACE(static_cast<int>(c.secondary) * 100 + static_cast<int>(c.tertiary));
        box->ShowMessage("HEADER", "Body", c.primary, c.secondary, c.tertiary, nullptr, "id");
        Frames(rt, 3); // the box re-places its buttons every frame
        EXPECT_EQ(first->activeSelf(), c.primary != MB::INVALID);
        EXPECT_EQ(second->activeSelf(), c.secondAt.has_value());
        EXPECT_EQ(third->activeSelf(), c.thirdAt.has_value());
        if (c.secondAt) {
            EXPECT_EQ(second->transform()->localPosition(), *c.secondAt);
        }
        if (c.thirdAt) {
            EXPECT_EQ(third->transform()->localPosition(), *c.thirdAt);
        }
    }
    // The labels of the second and third buttons are the localised meanings.
    EXPECT_EQ(box->m_secondaryText->GetText(), "LATER");
    EXPECT_EQ(box->m_titleText->GetText(), "HEADER");
    EXPECT_EQ(box->m_messageText->GetText(), "Body");
    EXPECT_TRUE(box->IsModalUI());
}

// The asking page gets the meaning of the pressed button together with the id given to
// ShowMessage. A tap on the backdrop counts as the first button, but only when that button is
// showing.
TEST_F(MessagePagesTest, MessageBoxTellsTheAskingPageWhatWasPressedThenCloses) {
    UIQVMessageBox* box = UIQVMessageBox::instance.Get();
    GameObject* go = GameObject::Create("Asking");
    go->AddComponent<RectTransform>();
    AskingPage* asker = go->AddComponent<AskingPage>();
    struct Case {
        MB primary, secondary, tertiary;
        const char* press;
        std::optional<MB> answer; // none: nothing is told and the box stays
    };
    for (const Case& c : {
             Case{MB::RETRY, MB::CANCEL, MB::QUIT, "PrimaryButton", MB::RETRY},
             Case{MB::RETRY, MB::CANCEL, MB::QUIT, "SecondaryButton", MB::CANCEL},
             Case{MB::RETRY, MB::CANCEL, MB::QUIT, "TertiaryButton", MB::QUIT},
             Case{MB::WATCH, MB::LATER, MB::INVALID, "DarkPanel", MB::WATCH},
             // The backdrop answers only for a first button that is showing.
             Case{MB::INVALID, MB::YES, MB::NO, "DarkPanel", std::nullopt},
         }) {
        SCOPED_TRACE(c.press);
        // The same page serves every row, so old answers must go before the count of exactly one
        // can mean anything.
        asker->answers.clear();
        box->ShowMessage("Q", "?", c.primary, c.secondary, c.tertiary, asker, "quit-level");
        // Gives the box half a second's worth of frames at 60 per second to open before it is
        // tapped.
        Frames(rt, 30);
        if (std::string(c.press) == "DarkPanel") {
            // A corner of the backdrop, clear of the box.
            Tap(rt, {5.0f, 5.0f});
        } else {
            Press(box, c.press);
        }
        if (c.answer) {
            // An ASSERT because the next lines read element 0, which does not exist when nothing
            // was answered.
            ASSERT_EQ(asker->answers.size(), 1u);
            EXPECT_EQ(asker->answers[0].first, *c.answer);
            EXPECT_EQ(asker->answers[0].second, "quit-level");
            EXPECT_FALSE(box->IsEnabled());
        } else {
            EXPECT_TRUE(asker->answers.empty());
            EXPECT_TRUE(box->IsEnabled());
            // Nothing has closed the box in this case, so the test does it and leaves no open box
            // behind.
            box->Enable(false);
        }
        // Lets the box finish closing before the next row shows it again.
        Frames(rt, 60);
    }
}

// ---------------------------------------------------------------- rating prompts

// Asks the popup to show `n` times (closing it when it does) and answers the requests that
// showed it, counted from 1, with the bar that showed.
std::vector<std::pair<int, std::string>> Requests(Runtime& rt, UIQVRatePopup* popup, int n) {
    std::vector<std::pair<int, std::string>> shown;
    for (int i = 1; i <= n; ++i) {
        // The return value tells whether this request brought the popup up. Requests that show
        // nothing still count in i, which is what makes the gaps between prompts visible in the
        // result.
        if (UIQVRatePopup::ShowRatePopup()) {
            // Only the "like" bar is looked at; whenever it is not active, the request is recorded
            // as "rate".
            shown.emplace_back(i, popup->m_doYouLikeBar->activeSelf() ? "like" : "rate");
            EXPECT_EQ(Time::timeScale(), 0.0f) << "the game waits behind the popup";
            // Closing the popup is also what starts game time again, so this has to come before
            // the frames below.
            popup->Enable(false);
            EXPECT_EQ(Time::timeScale(), 1.0f);
        }
        Frames(rt, 40);
    }
    return shown;
}

TEST_F(MessagePagesTest, RatingPromptsAskOnTheSecondRequestThenForARatingFiveLater) {
    UIQVRatePopup* popup = UIQVRatePopup::i();
    ASSERT_NE(popup, nullptr);
    using Shown = std::vector<std::pair<int, std::string>>;
    // The first prompt comes on request 2 and the rating prompt five later, on 7. Requests 8 to 12
    // show nothing, which proves that neither prompt comes back.
    EXPECT_EQ(Requests(rt, popup, 12), (Shown{{2, "like"}, {7, "rate"}}));
    // Requests only closes the popup and presses no button, so being shown and closed is enough
    // for both steps to be stored as done.
    EXPECT_EQ(PlayerPrefs::GetInt(UIQVRatePopup::QV_GAME_DO_YOU_LIKE), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(UIQVRatePopup::QV_GAME_RATED), 1);
    EXPECT_EQ(popup->m_rateText->text(), "Do you like Quizzaroo ?");
}

// A run of the game's UI on a store holding `stored` (key, value) pairs.
struct UIRun {
    Runtime rt;
    // The values are stored before UserData::Init and UIRoot::Create, so the UI starts up with
    // them already in place, as it would after an earlier run of the game.
    explicit UIRun(const std::vector<std::pair<const char*, int>>& stored) {
        for (const auto& [key, value] : stored)
            PlayerPrefs::SetInt(key, value);
        UserData::Init();
        UIRoot::Create();
        Frames(rt, 1);
    }
    // These tests have no fixture to reset the global time scale, so the run does it when it goes
    // out of scope, even after a failed ASSERT.
    ~UIRun() { Time::SetTimeScale(1.0f); }
};

TEST(RatePopup, FollowsTheStoredStepsAndSettings) {
    using Shown = std::vector<std::pair<int, std::string>>;
    struct Case {
        int like, rated, ratingPopUp, pleaseRate;
        Shown shown;
    };
    // In the last row the first prompt is due at request 1 and the rating prompt 3 later, at 4. In
    // the first row the like step is already done, so its setting of 2 plays no part and the
    // rating prompt comes at 5.
    for (const Case& c : std::vector<Case>{
             {1, 0, 2, 5, {{5, "rate"}}}, // asked in an earlier run: the rate request counts afresh
             {1, 1, 2, 5, {}},            // done for good
             {0, 0, 1, 3, {{1, "like"}, {4, "rate"}}},
         }) {
        SCOPED_TRACE(c.like * 10 + c.rated);
        UIRun run({{UIQVRatePopup::QV_GAME_DO_YOU_LIKE, c.like},
                   {UIQVRatePopup::QV_GAME_RATED, c.rated},
                   {UIQVRatePopup::RATING_POP_UP, c.ratingPopUp},
                   {UIQVRatePopup::PLEASE_RATE_POP_UP, c.pleaseRate}});
        // Eight requests go past the latest expected prompt, at 5, so an unwanted extra one would
        // show up in the list.
        EXPECT_EQ(Requests(run.rt, UIQVRatePopup::i(), 8), c.shown);
    }
}

TEST(RatePopup, RatingOpensTheStoreClosingDoesNotAndBothEndThePrompts) {
    for (const std::string button : {"RateButton", "ExitButton"}) {
        SCOPED_TRACE(button);
        // With the like step done and a rating interval of 1, the very first request brings up the
        // rating bar.
        UIRun run({{UIQVRatePopup::QV_GAME_DO_YOU_LIKE, 1}, {UIQVRatePopup::PLEASE_RATE_POP_UP, 1}});
        UIQVRatePopup* popup = UIQVRatePopup::i();
        // Stands in for the real opener and reports success, so the test can press the rate button
        // without opening a browser.
        Url::SetOpener([](const std::string&) { return true; });
        // The last requested link carries over from the round before, so the ExitButton round
        // compares with this value instead of expecting an empty one.
        const std::string before = Url::LastRequested();
        ASSERT_TRUE(UIQVRatePopup::ShowRatePopup());
        ASSERT_TRUE(popup->m_rateBar->activeSelf());
        // The game is paused behind the popup, which still fades in and takes the tap.
        Frames(run.rt, 30);
        // The time scale is 0 at this point, so the fade must not depend on scaled time; otherwise
        // alpha would not rise while the game is paused.
        EXPECT_GT(popup->m_canvasGroup->alpha, 0.9f);
        Button* b = nullptr;
        for (Button* x : popup->gameObject()->GetComponentsInChildren<Button>(false))
            if (x->gameObject()->name() == button) b = x;
        ASSERT_NE(b, nullptr);
        Tap(run.rt, ScreenCentre(b));
        EXPECT_FALSE(popup->IsEnabled());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(Url::LastRequested(), button == "RateButton" ? QVHelper::GetAppLink() : before);
        EXPECT_EQ(PlayerPrefs::GetInt(UIQVRatePopup::QV_GAME_RATED), 1);
        EXPECT_FALSE(UIQVRatePopup::ShowRatePopup()) << "no prompt after rating or closing";
        Url::SetOpener(nullptr);
    }
}

// The page is left in three ways: the back button, the back key and the rate button. Only rating
// opens the store link and sets the flag that skips an interstitial.
TEST_F(MessagePagesTest, RatePageRatesAndSkipsTheNextInterstitialOrGoesBack) {
    UIQVRateMenu* page = UIQVRateMenu::instance.Get();
    ASSERT_NE(page, nullptr);
    Url::SetOpener([](const std::string&) { return true; });
    QVAdsHandler* ads = QVAdsHandler::Instance();
    // Cleared first, so that the true found at the end can only come from pressing RateButton.
    ads->IgnoreInterstitial = false;

    page->Enable(true);
    Frames(rt, 30);
    Press(page, "BackButton");
    EXPECT_FALSE(page->IsEnabled());
    EXPECT_FALSE(ads->IgnoreInterstitial);

    // The page gets time to finish closing before it is opened again for the next way out.
    Frames(rt, 60);
    page->Enable(true);
    Frames(rt, 30);
    // The key is held for one frame so that the page can see it, then released so that the press
    // does not last into the next part.
    InputScript::KeyDown(KeyCode::Escape);
    Frames(rt, 1);
    InputScript::KeyUp(KeyCode::Escape);
    EXPECT_FALSE(page->IsEnabled()) << "the back key closes it";

    Frames(rt, 60);
    page->Enable(true);
    Frames(rt, 30);
    Press(page, "RateButton");
    EXPECT_FALSE(page->IsEnabled());
    EXPECT_EQ(Url::LastRequested(), QVHelper::GetAppLink());
    EXPECT_TRUE(ads->IgnoreInterstitial);
    Url::SetOpener(nullptr);
}

// ---------------------------------------------------------------- ad notice

TEST_F(MessagePagesTest, AdNoticeCountsThreeTwoOneAndClosesWhenNoAdStarts) {
    // With ads set to never start, the notice has nothing to wait for and must close by itself
    // when the count ends.
    AdsSettings::SetMode(AdsMode::Never);
    UIShowingIAd* notice = UIShowingIAd::I.Get();
    ASSERT_NE(notice, nullptr);
    UIShowingIAd::ShowAd("Win");
    // The cast takes the plain string out of InterstitialName so that it can be compared with the
    // literal.
    EXPECT_EQ(static_cast<std::string&>(QVAdsHandler::InterstitialName), "Win");
    EXPECT_TRUE(notice->IsEnabled());
    EXPECT_EQ(notice->m_showAdsText->GetText(), "THANKS FOR PLAYING!");
    std::vector<std::string> counts;
    float closedAt = -1.0f;
    const float start = Time::time();
    // The limit is 120 ticks of 0.01, or 1.2 seconds of game time. If the notice never closes,
    // closedAt stays at -1 and the last check fails instead of the loop running on.
    for (int i = 0; i < 120 && closedAt < 0.0f; ++i) {
        rt.Tick(0.01f);
        const std::string c = notice->m_countText->GetText();
        // Repeated texts are stored once, so ticks reading 3, 3, 2 give "3", "2". The text is also
        // read on the tick that closes the notice, so a final "0" would show up as a fourth entry.
        if (counts.empty() || counts.back() != c) counts.push_back(c);
        if (!notice->IsEnabled()) closedAt = Time::time() - start;
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "2", "1"}));
    // The tolerance of 0.02 is two ticks, which allows for the closing being noticed only after a
    // whole tick has run.
    EXPECT_NEAR(closedAt, UIShowingIAd::COUNT_TIME, 0.02f) << "no ad: the notice closes at once";
}

} // namespace
