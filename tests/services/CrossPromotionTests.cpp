// Cross-promotion against a server on this machine: the list read, clips stored once per
// version and decoded, hostile or broken entries refused with nothing written outside the
// data folder; the promotion page's countdown and the banner's corners and buttons.
#include "content/GameBoot.h"
#include "content/ui/CrossPromoPages.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/FindObjects.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/services/EventLog.h"
#include "platform/services/Url.h"
#include "platform/services/VideoDecoder.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "race/LevelManager.h"
#include "services/QVCrossPromotionHandler.h"
#include "services/QVDebugControl.h"
#include "services/QVStreamVideo.h"
#include "services/UIQVCrossPromotion.h"
#include "services/UIQVCrossPromotionBanner.h"
#include "ui/UIHandler.h"

#include "tests/TempDir.h"
#include "tests/platform/services/TestHttpServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Lists everything below dir, folders as well as files, by its path relative to dir, so the data
// folder itself counts as an entry. Given as a set, the result does not depend on the order in
// which the directory is walked, and one equality check catches a missing file as well as an
// unexpected one.
std::set<std::string> FilesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(e.path(), dir).string());
    return names;
}

// A data folder inside a folder of its own, so anything written beside it shows.
struct PromoFixture {
    TempDir outer;
    // Built from outer, so outer must stay declared above it: members are initialised in the order
    // of their declaration.
    fs::path data = outer / "data";
    TestHttpServer server;
    std::string clipBytes;

    // The clip is made beside the data folder, read into memory and deleted again, so outer holds
    // nothing but "data" when a test begins and the FilesIn checks can name its complete content.
    // When no clip can be made, clipBytes stays empty and HaveClips() lets the test skip itself.
    PromoFixture() {
        fs::create_directories(data);
        const fs::path clip = outer / "made.mp4";
        if (MakeClip(clip, 54, 96, 1.0)) clipBytes = TempDir::Read(clip);
        fs::remove(clip);
    }
    bool HaveClips() const { return !clipBytes.empty(); }

    // Settings of a fresh runtime: the list, the clips' folder address, quick limits.
    void Configure() const {
        // The tests call this once the Runtime is built and before the first tick, because that
        // tick starts the download with whatever settings are in place.
        PlayerPrefs::SetStore(nullptr);
        DataFolder::Set(data);
        PlayerPrefs::SetString(QVCrossPromotionHandler::LIST_URL_KEY, server.Url("/list.txt"));
        PlayerPrefs::SetString(QVCrossPromotionHandler::STORAGE_BASE_KEY, server.Url("/clips/"));
        PlayerPrefs::SetInt("download_timeout_ms", 1500);
        // Has to lie above the size of the made clip and below that of the oversized list, whose
        // 300000 spaces alone go past it.
        PlayerPrefs::SetInt("download_max_bytes", 200000);
    }
    // A clip is requested by the app's name but stored under its package id and version: FunRun
    // comes from /clips/FunRun.mp4 and becomes crosspromotion_com.maker.funrun_2.mp4.
    void Clip(const std::string& appName) { server.Set("/clips/" + appName + ".mp4", {200, clipBytes}); }
    // The count belongs to the server, which outlives the Runtime blocks inside a test, so the
    // requests of several runs add up.
    int ClipHits(const std::string& appName) const { return server.Hits("/clips/" + appName + ".mp4"); }
};

// Frames until the handler's download has run its course (bounded).
QVCrossPromotionHandler* RunDownload(Runtime& rt) {
    QVCrossPromotionHandler* h = QVCrossPromotionHandler::Instance();
    rt.Tick(1.0f / 60.0f); // its first frame starts the download
    // The pause gives the transfer real time, since ticks alone would race through the frames
    // before the server could answer. With 3000 rounds of at least 2 ms, the wait lasts six
    // seconds or more before it is given up.
    for (int i = 0; i < 3000 && h->IsDownloading(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        rt.Tick(1.0f / 60.0f);
    }
    // A check that does not stop the test, so the handler is still returned and the caller's own
    // checks show how far it came.
    EXPECT_FALSE(h->IsDownloading()) << "the download never finished";
    return h;
}

// Keeps the order of m_apps, so comparing the result checks the order of the promoted apps as well
// as which ones made it.
std::vector<std::string> Names(const QVCrossPromotionHandler& h) {
    std::vector<std::string> names;
    for (const AppInfo& a : h.m_apps)
        names.push_back(a.m_name);
    return names;
}

} // namespace

// Two runs share one server and one data folder. The first stores FunRun 2 and Jump 1, the second
// lists FunRun 2 and Jump 3, so the request counts tell a reused clip from a fetched one.
TEST(CrossPromotion, TheListBringsOneDecodableClipPerAppAndVersion) {
    PromoFixture f;
    if (!f.HaveClips()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";
    // Of the five lines in the braces three can be read as apps: NOTE is no APP entry, and "many"
    // is no version number.
    f.server.Set("/list.txt", {200, "Apps\n{\n"
                                    "  APP \"quizzaroo\" \"com.quizzaroo.game\" 1\n"
                                    "  APP \"FunRun\" \"com.maker.funrun\" 2\n"
                                    "  NOTE \"not an app\"\n"
                                    "  APP \"Broken\" \"com.maker.broken\" many\n"
                                    "  APP \"Jump\" \"com.maker.jump\" 1\n"
                                    "}\n"});
    // Clips are served even for the apps that must not be fetched. A wrong request would then
    // succeed and show both in the request count and among the promoted names.
    for (const char* app : {"quizzaroo", "FunRun", "Jump", "Broken"})
        f.Clip(app);
    {
        // The block ends this Runtime before the second run begins, which leaves that run only the
        // files on disk to go by.
        Runtime rt;
        f.Configure();
        ScopedLogCapture log;
        QVCrossPromotionHandler* h = RunDownload(rt);
        EXPECT_TRUE(h->m_finished);
        ASSERT_TRUE(h->IsAvailable());
        // m_tempList still holds the game's own entry, so it counts quizzaroo, FunRun and Jump,
        // while m_apps goes on to hold just the two that can be promoted.
        EXPECT_EQ(h->m_tempList.size(), 3u) << "the unreadable line is skipped";
        EXPECT_EQ(Names(*h), (std::vector<std::string>{"FunRun", "Jump"}))
            << "this game's own entry is left out";
        // Only two apps are left, so index 3 lies past the end and must still give an entry, here
        // the second.
        EXPECT_EQ(h->GetApp(3)->m_name, "Jump");
        // The version is part of the file name. That is how a raised version turns into a file not
        // stored yet, while an unchanged one finds its clip already there.
        EXPECT_EQ(h->m_apps[0].m_videoPath, (f.data / "crosspromotion_com.maker.funrun_2.mp4").string());
        EXPECT_TRUE(VideoDecoder::Decodes(h->m_apps[0].m_videoPath));
        EXPECT_TRUE(log.Contains("FunRun loaded"));
        EXPECT_EQ(f.ClipHits("quizzaroo"), 0);
        EXPECT_EQ(f.ClipHits("Broken"), 0);
        EXPECT_EQ(h->GetStoreLink("com.maker.jump"), StoreLinks::AppDetailsBase() + "?id=com.maker.jump");
    }
    EXPECT_EQ(f.ClipHits("FunRun"), 1);

    // The next run uses the stored clips; a new version fetches its own.
    f.server.Set("/list.txt",
                 {200, "Apps\n{\n  APP FunRun com.maker.funrun 2\n  APP Jump com.maker.jump 3\n}\n"});
    {
        Runtime rt;
        f.Configure();
        QVCrossPromotionHandler* h = RunDownload(rt);
        EXPECT_EQ(Names(*h), (std::vector<std::string>{"FunRun", "Jump"}));
    }
    EXPECT_EQ(f.ClipHits("FunRun"), 1) << "not downloaded again";
    // One request from each run: version 3 has no stored file, although version 1 of the same app
    // does.
    EXPECT_EQ(f.ClipHits("Jump"), 2);
    // Jump's version 1 clip stays beside version 3, so storing a new version does not remove the
    // older file.
    EXPECT_EQ(FilesIn(f.outer.path()),
              (std::set<std::string>{"data", "data/crosspromotion_com.maker.funrun_2.mp4",
                                     "data/crosspromotion_com.maker.jump_1.mp4",
                                     "data/crosspromotion_com.maker.jump_3.mp4"}));
}

// The package id becomes part of a file name, so an id with a path in it, a leading dot or too
// many letters must be refused. The entry Good comes last and shows that the bad ones before it do
// not end the download.
TEST(CrossPromotion, HostileAndBrokenEntriesWriteNothing) {
    PromoFixture f;
    if (!f.HaveClips()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";
    // Longer than the 255 bytes that common file systems allow for a single file name.
    const std::string longId(300, 'a');
    // The first four entries have ids that are refused. Short, Gone and Junk have acceptable ids,
    // but their clips fail in three different ways: cut off, not on the server, and not decodable.
    f.server.Set("/list.txt", {200, "Apps\n{\n"
                                    "  APP Up \"../x\" 1\n"
                                    "  APP Root \"/etc/x\" 1\n"
                                    "  APP Long \"" +
                                        longId +
                                        "\" 1\n"
                                        "  APP Hidden \".x\" 1\n"
                                        "  APP Short com.maker.short 1\n"
                                        "  APP Gone com.maker.gone 1\n"
                                        "  APP Junk com.maker.junk 1\n"
                                        "  APP Good com.maker.good 1\n"
                                        "}\n"});
    // Clips wait for the refused ids too, so their zero counts further down come from the
    // handler's refusal. Gone is given no reply at all.
    for (const char* app : {"Up", "Root", "Long", "Hidden", "Good"})
        f.Clip(app);
    f.server.Set("/clips/Short.mp4", {200, f.clipBytes.substr(0, f.clipBytes.size() / 2), true});
    // A complete reply with status 200, so nothing but a look at the content can turn it down.
    f.server.Set("/clips/Junk.mp4", {200, "this is no clip"});
    {
        Runtime rt;
        f.Configure();
        QVCrossPromotionHandler* h = RunDownload(rt);
        EXPECT_EQ(Names(*h), std::vector<std::string>{"Good"});
    }
    for (const char* app : {"Up", "Root", "Long", "Hidden"})
        EXPECT_EQ(f.ClipHits(app), 0) << app << ": refused before any request";
    // Configure() sets no download_attempts, so five is the handler's own number; the next test
    // sets the value to 2 and counts two requests.
    EXPECT_EQ(f.ClipHits("Short"), 5) << "a clip cut short is tried again, five times in all";
    // Neither the half of Short nor the text of Junk may stay behind, not even under a temporary
    // name, because any extra entry would break the equality.
    EXPECT_EQ(FilesIn(f.outer.path()),
              (std::set<std::string>{"data", "data/crosspromotion_com.maker.good_1.mp4"}));
    // FilesIn sees only what lies below outer, so the absolute path needs a check of its own.
    EXPECT_FALSE(fs::exists("/etc/x_1.mp4"));
}

TEST(CrossPromotion, AListThatDoesNotArriveLeavesNothingToPromote) {
    // In the oversized case the list would be valid and its clip is on offer, so the size limit
    // alone keeps Good from being promoted.
    const struct {
        const char* name;
        TestHttpServer::Reply reply;
    } cases[] = {
        {"missing", {404, "no"}},
        {"silent", {200, "", false, true}},
        {"too large", {200, "Apps\n{\n" + std::string(300000, ' ') + "APP Good com.maker.good 1\n}\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server and folder for each case, so the request counts and the file list start
        // from nothing.
        PromoFixture f;
        f.server.Set("/list.txt", c.reply);
        // There is no HaveClips() check in this test: the clip must never be requested, so it does
        // not matter if its bytes are empty.
        f.server.Set("/clips/Good.mp4", {200, f.clipBytes});
        Runtime rt;
        f.Configure();
        // Set after Configure(), which would otherwise put the timeout back to 1500, and before
        // RunDownload() starts. Two attempts with a limit of 300 ms keep the test short.
        PlayerPrefs::SetInt("download_attempts", 2);
        PlayerPrefs::SetInt("download_timeout_ms", 300);
        QVCrossPromotionHandler* h = RunDownload(rt);
        // The end of IsDownloading() does not mean success: after a failed list the handler is
        // idle, yet m_finished stays false.
        EXPECT_FALSE(h->m_finished);
        EXPECT_FALSE(h->IsAvailable());
        EXPECT_EQ(f.server.Hits("/list.txt"), 2);
        EXPECT_EQ(f.ClipHits("Good"), 0);
        EXPECT_EQ(FilesIn(f.outer.path()), std::set<std::string>{"data"});
    }
}

TEST(CrossPromotion, WithoutAListLocationTheHandlerStaysIdleAndSaysSoOnce) {
    Runtime rt;
    PlayerPrefs::SetStore(nullptr);
    ScopedLogCapture log;
    QVCrossPromotionHandler* h = QVCrossPromotionHandler::Instance();
    rt.Tick(1.0f / 60.0f);
    // The tick above has already let the handler try by itself, so this is a second attempt
    // without an address. The single log line counted below shows that the message is not
    // repeated.
    EXPECT_FALSE(h->BeginDownload());
    EXPECT_FALSE(h->IsDownloading());
    EXPECT_FALSE(h->IsAvailable());
    int said = 0;
    // Each comparison adds 0 or 1, which counts the matching lines.
    for (const auto& line : log.Lines())
        said += line.text.find("no list location") != std::string::npos;
    EXPECT_EQ(said, 1);
}

// ---------------------------------------------------------------- pages

namespace {
// The two pages under a page manager, and a handler that already has its list.
struct PagesFixture {
    Runtime rt;
    TempDir dir;
    std::string clip;

    // No list address is set, so nothing is downloaded; setting m_finished and filling m_apps by
    // hand takes the place of a finished download.
    PagesFixture(std::initializer_list<const char*> apps, const char* installed) {
        PlayerPrefs::SetStore(nullptr);
        DataFolder::Set(dir.path());
        // The installed apps are given as package ids separated by commas, such as "com.a,com.b".
        PlayerPrefs::SetString(QVCrossPromotionHandler::INSTALLED_KEY, installed);
        // Without a clip the path stays empty and the apps are listed all the same, so only the
        // test that looks at pictures has to skip.
        if (MakeClip(dir / "clip.mp4", 54, 96, 1.0)) clip = (dir / "clip.mp4").string();
        {
            // The scope closes before the handler is filled and the first frame runs, so the pages
            // are built whole by then.
            BuildScope scope;
            GameObject* root = GameObject::Create("UIRoot");
            root->AddComponent<UIHandler>();
            GameObject::Create("UIHome", root->transform())->AddComponent<RectTransform>();
            UIRoot::BuildCrossPromotion(*root);
        }
        QVCrossPromotionHandler* h = QVCrossPromotionHandler::Instance();
        h->m_finished = true;
        // The id is "com." plus the name, which is the form the installed list must use: app "a"
        // is com.a. The apps share one clip.
        for (const char* name : apps)
            h->m_apps.push_back({name, std::string("com.") + name, clip});
        rt.Tick(1.0f / 60.0f);
    }
    // The body of a destructor runs before the members are destroyed, so the data folder no longer
    // points at dir when that folder goes away.
    ~PagesFixture() { DataFolder::Set({}); }

    // Hidden buttons are found too, and the first match wins. The tests press the result straight
    // away, so the name must match the object's name on the built page exactly.
    static Button* ButtonNamed(UIPage* page, const char* name) {
        for (Button* b : page->gameObject()->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
};
} // namespace

TEST(CrossPromotionPage, ShowsOnTheTenthRequestThenEveryFifthSkippingInstalledApps) {
    PagesFixture f({"a", "b"}, "com.a");
    UIQVCrossPromotion* page = UIQVCrossPromotion::instance.Get();
    ASSERT_TRUE(page);
    std::vector<int> shown;
    // The shown requests follow from the spacing: after the one at 11 the next is due five later,
    // at 16, where the turn falls on the installed app again, so the 17th shows "b".
    for (int request = 1; request <= 17; ++request)
        if (page->ShowCrossPromotion()) shown.push_back(request);
    // The 10th request lands on the installed app; the 11th shows the other one.
    EXPECT_EQ(shown, (std::vector<int>{11, 17}));
    ASSERT_TRUE(page->m_showingApp);
    EXPECT_EQ(page->m_showingApp->m_name, "b");
    EXPECT_TRUE(page->IsEnabled());

    // One press does two things: it asks for the store page of the app on show and closes the
    // promotion.
    PagesFixture::ButtonNamed(page, "DownloadButton")->Press();
    EXPECT_EQ(Url::LastRequested(), QVCrossPromotionHandler::GetStoreLink("com.b"));
    EXPECT_FALSE(page->IsEnabled());
}

TEST(CrossPromotionPage, TheHomeDebugRowStaysHiddenWithoutItsSetting) {
    PagesFixture f({"a"}, "");
    int controls = 0;
    // Inactive objects have to be included, since the controls are expected to be hidden and a
    // plain search would pass them over.
    for (QVDebugControl* c : FindObjectsOfType<QVDebugControl>(true)) {
        ++controls;
        EXPECT_FALSE(c->gameObject()->activeSelf()) << c->gameObject()->name();
    }
    // Without this count the test would also pass if the loop had found no control at all.
    EXPECT_EQ(controls, 3);
}

TEST(CrossPromotionPage, NeverShowsWhenEveryAppIsInstalledOrNoneArrived) {
    {
        // The block removes this fixture before the next one is built, because the pages and the
        // handler are reached through static instances.
        PagesFixture f({"a", "b"}, "com.a,com.b");
        // Thirty requests go well past the tenth and several of the later turns, so a page that
        // merely was not due yet cannot make this pass.
        for (int request = 0; request < 30; ++request)
            EXPECT_FALSE(UIQVCrossPromotion::instance->ShowCrossPromotion());
        EXPECT_TRUE(QVCrossPromotionHandler::Instance()->IsAllAppInstalled());
        EXPECT_FALSE(UIQVCrossPromotionBanner::ShowCrossPromotion(UIQVCrossPromotionBanner::POS::TL, {}));
    }
    PagesFixture none({}, "");
    for (int request = 0; request < 30; ++request)
        EXPECT_FALSE(UIQVCrossPromotion::instance->ShowCrossPromotion());
}

TEST(CrossPromotionBanner, MovesItsClipAndCloseButtonThroughTheFourCorners) {
    PagesFixture f({"a"}, "");
    using POS = UIQVCrossPromotionBanner::POS;
    for (POS pos : {POS::TL, POS::BL, POS::BR, POS::TR}) {
        // The position doubles as an index into MARKER_NAMES, so the values of POS and that array
        // must keep the same order.
        const int i = static_cast<int>(pos);
        SCOPED_TRACE(UIQVCrossPromotionBanner::MARKER_NAMES[i]);
        // The banner is not hidden between rounds, so from the second one on the call has to move
        // a banner that is already up.
        EXPECT_TRUE(UIQVCrossPromotionBanner::ShowCrossPromotion(pos, {5.0f, -6.0f}));
        RectTransform* holder = UIQVCrossPromotionBanner::GetVideoTransform();
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->parent()->gameObject()->name(), UIQVCrossPromotionBanner::MARKER_NAMES[i]);
        // The offset is measured from the corner's marker, which is now the parent, and starts
        // afresh in each round instead of adding up.
        EXPECT_EQ(holder->localPosition(), glm::vec3(5.0f, -6.0f, 0.0f));
        EXPECT_TRUE(holder->Find("ExitButton")) << "the close button travels with the clip";
        EXPECT_TRUE(UIQVCrossPromotionBanner::instance->IsShowing());
    }
    UIQVCrossPromotionBanner::HideCrossPromotion();
    EXPECT_FALSE(UIQVCrossPromotionBanner::instance->IsShowing());
}

TEST(CrossPromotionBanner, PlaysTheClipAndItsButtonsStepThroughAppsNotInstalled) {
    PagesFixture f({"a", "b", "c"}, "com.b");
    if (f.clip.empty()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";
    UIQVCrossPromotionBanner* banner = UIQVCrossPromotionBanner::instance.Get();
    ASSERT_TRUE(UIQVCrossPromotionBanner::ShowCrossPromotion(UIQVCrossPromotionBanner::POS::BR, {}));
    QVStreamVideo* video = banner->m_videoPlayer.Get();
    ASSERT_TRUE(video);
    // Thirty steps of 1/30 s make one second of play, enough for several pictures to be shown.
    for (int i = 0; i < 30; ++i)
        f.rt.Tick(1.0f / 30.0f);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_GT(video->FramesShown(), 1) << "the pictures move on";
    Image* picture = video->m_frameImage.Get();
    EXPECT_TRUE(picture->gameObject()->activeSelf());
    // The sprite's name is the key to the decoded picture. Its width of 54 is the one the fixture
    // gave to MakeClip, which ties the image on screen to that clip.
    const VideoPicture* shown = VideoFrames::Find(picture->sprite.name);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 54);

    std::vector<std::string> seen{banner->m_showingApp->m_name};
    // On the banner the exit button moves on to the next app that is not installed. From "a" it
    // passes over "b" to "c", wraps round to "a" and ends on "c".
    for (int i = 0; i < 3; ++i) {
        PagesFixture::ButtonNamed(banner, "ExitButton")->Press();
        seen.push_back(banner->m_showingApp->m_name);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "a", "c"}));

    // A press while "c" is up asks for its store page, records Game_CR_c in the event log and then
    // steps on, which brings "a" back.
    PagesFixture::ButtonNamed(banner, "CrossPomotionButton")->Press();
    EXPECT_EQ(Url::LastRequested(), QVCrossPromotionHandler::GetStoreLink("com.c"));
    EXPECT_NE(TempDir::Read(EventLog::Path()).find("Game_CR_c"), std::string::npos);
    EXPECT_EQ(banner->m_showingApp->m_name, "a");
}

TEST(CrossPromotionBanner, AClipThatDoesNotDecodeHidesThePicture) {
    PagesFixture f({"a"}, "");
    // Changed before the banner is shown, so the player is handed this path. The file does exist,
    // which makes the failure one of decoding and not of a missing file.
    QVCrossPromotionHandler::Instance()->m_apps[0].m_videoPath = (f.dir / "nothing.mp4").string();
    TempDir::Write(f.dir / "nothing.mp4", "no clip here");
    // Showing still succeeds, because a clip that cannot be played hides the picture and does not
    // refuse the banner.
    EXPECT_TRUE(UIQVCrossPromotionBanner::ShowCrossPromotion(UIQVCrossPromotionBanner::POS::TL, {}));
    QVStreamVideo* video = UIQVCrossPromotionBanner::instance->m_videoPlayer.Get();
    f.rt.Tick(1.0f / 60.0f);
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_FALSE(video->m_frameImage->gameObject()->activeSelf());
}

// ---------------------------------------------------------------- the real game

TEST(CrossPromotionBoot, TheBootStartsTheHandlerAndSettingsShowTheDebugRowAndTheBanner) {
    PromoFixture f;
    if (!f.HaveClips()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";
    f.server.Set("/list.txt", {200, "Apps\n{\n  APP Good com.maker.good 1\n}\n"});
    f.Clip("Good");
    // The settings go to the data folder on disk, not through Configure(), because the boot is
    // given that folder. They are written and closed before the boot starts.
    PlayerPrefs::OpenFolder(f.data);
    PlayerPrefs::SetString(QVCrossPromotionHandler::LIST_URL_KEY, f.server.Url("/list.txt"));
    PlayerPrefs::SetString(QVCrossPromotionHandler::STORAGE_BASE_KEY, f.server.Url("/clips/"));
    PlayerPrefs::SetInt(QVDebugControl::SETTING_KEY, 1);
    PlayerPrefs::SetInt(QVCrossPromotionHandler::SHOW_BANNER_KEY, 1);
    PlayerPrefs::Close();
    {
        Runtime rt;
        Content::BootGame(rt, f.data);
        rt.Flush();
        QVCrossPromotionHandler* h = nullptr;
        // Waits for two things that finish independently, the level manager and the promotion
        // list. The handler is looked up anew in each frame because the boot may not have made it
        // yet.
        for (int frame = 0; frame < 3000; ++frame) {
            rt.Tick(1.0f / 60.0f);
            h = QVCrossPromotionHandler::Instance();
            if (LevelManager::I.Get() && h && h->IsAvailable()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->IsAvailable());
        UIHandler* ui = UIHandler::I.Get();
        ASSERT_TRUE(ui);
        EXPECT_TRUE(ui->GetMenu<UIQVCrossPromotion>());
        ASSERT_TRUE(ui->GetMenu<UIQVCrossPromotionBanner>());
        int shown = 0;
        for (QVDebugControl* c : ui->gameObject()->GetComponentsInChildren<QVDebugControl>(true))
            shown += c->gameObject()->activeSelf();
        EXPECT_EQ(shown, 3) << "the debug row is shown";
        // Two seconds of frames, so a banner that came up briefly and was hidden again would be
        // noticed.
        for (int frame = 0; frame < 120; ++frame)
            rt.Tick(1.0f / 60.0f);
        EXPECT_TRUE(UIQVCrossPromotionBanner::instance->IsShowing()) << "its setting keeps the banner up";
        EXPECT_EQ(UIQVCrossPromotionBanner::instance->m_showingApp->m_name, "Good");
    }
    // Comes after the Runtime has ended and before the fixture removes the folder.
    PlayerPrefs::Close();
}
