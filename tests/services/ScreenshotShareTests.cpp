// Screenshots and sharing against a frame of known pixels: the markers' area and its size,
// the whole screen when a marker is missing, what the share sheet is handed, and the
// reports when there is no picture (headless) or no screenshot to share.
#include "platform/render/Screen.h"
#include "platform/runtime/FindObjects.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/services/EventLog.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/ShareSheet.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "race/FadeOutScreen.h"
#include "services/QVNativeShare.h"
#include "services/QVScreenShotHelper.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

struct ShareFixture {
    Runtime rt;
    TempDir dir;
    RectTransform* tl = nullptr;
    RectTransform* tr = nullptr;
    RectTransform* bl = nullptr;
    RectTransform* br = nullptr;

    ShareFixture() {
        PlayerPrefs::SetStore(nullptr);
        DataFolder::Set(dir.path());
        // The expected sizes and colours below depend on this screen size.
        Screen::SetSize(1080, 1920);
        // Markers on an overlay canvas framing 300 x 200 pixels, bottom-left at (100, 500).
        tl = Marker("TL", {100.0f, 700.0f});
        tr = Marker("TR", {400.0f, 700.0f});
        bl = Marker("BL", {100.0f, 500.0f});
        br = Marker("BR", {400.0f, 500.0f});
        // Makes the instance the tests reach through QVNativeShare::I, after the store and the
        // data folder are in place.
        QVNativeShare::Initialize();
    }
    ~ShareFixture() { DataFolder::Set({}); }

    static RectTransform* Marker(const char* name, glm::vec2 at) {
        RectTransform* rt = GameObject::Create(name)->AddComponent<RectTransform>();
        rt->SetPosition(glm::vec3(at, 0.0f));
        return rt;
    }
    // The frame: red = x, green = row from the top (both modulo 256), blue = 7.
    static void InstallFrame() {
        // Each pixel's colour tells its place, so the first pixel of a saved picture shows where
        // the captured area began. The width is widened to size_t before multiplying, which keeps
        // the sizes out of int range.
        ScreenCapture::SetFrameReader([](int w, int h, std::vector<uint8_t>& rgba) {
            // Filling with 255 also makes the frame opaque, since the loop writes only the first
            // three of the four bytes.
            rgba.assign(static_cast<size_t>(w) * h * 4, 255);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                    p[0] = static_cast<uint8_t>(x);
                    p[1] = static_cast<uint8_t>(y);
                    p[2] = 7;
                }
            return true;
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Tick(1.0f / 60.0f);
    }
    fs::path Shot() const { return dir / "screenshot.png"; }
};

} // namespace

TEST(Screenshot, TheMarkersAreaIsCapturedAtItsSizeAndAMissingMarkerTakesTheScreen) {
    ShareFixture f;
    f.InstallFrame();
    // The markers span 400 - 100 = 300 pixels across and 700 - 500 = 200 up, which are the sizes
    // expected of the file.
    ASSERT_EQ(QVScreenShotHelper::TakeScreenshotStatic(f.tl, f.tr, f.bl, f.br), f.Shot().string());
    auto image = ScreenCapture::ReadPng(f.Shot());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 300);
    EXPECT_EQ(image->height, 200);
    EXPECT_EQ(image->rgb[0], 100);                // the left edge, x = 100
    // Marker heights count from the bottom of the screen, picture rows from the top: 1920 - 700 =
    // 1220, and 1220 modulo 256 is 196.
    EXPECT_EQ(image->rgb[1], (1920 - 700) % 256); // the top edge, 700 pixels up

    // Fractions of a pixel are dropped from the size.
    f.tr->SetPosition({400.7f, 700.0f, 0.0f});
    // The width is now 300.7, which must come out as 300.
    EXPECT_EQ(QVScreenShotHelper::AreaOf(f.tl, f.tr, f.bl, f.br).width, 300);

    // One missing marker is enough to give up the area, and the whole screen replaces the earlier
    // picture in the same file.
    ASSERT_FALSE(QVScreenShotHelper::TakeScreenshotStatic(f.tl, nullptr, f.bl, f.br).empty());
    image = ScreenCapture::ReadPng(f.Shot());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1080);
    EXPECT_EQ(image->height, 1920);
}

TEST(Screenshot, WhereNothingDrawsNoFileIsWrittenAndAStaleOneIsGone) {
    ShareFixture f;
    // No frame reader is installed in this test, so the capture must fail; the file written here
    // shows whether the failure also clears away what was there before.
    TempDir::Write(f.Shot(), "an older picture");
    std::string why;
    EXPECT_TRUE(QVScreenShotHelper::TakeScreenshotStatic(f.tl, f.tr, f.bl, f.br, &why).empty());
    EXPECT_NE(why.find("nothing draws"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(f.Shot()));

    TempDir::Write(f.Shot(), "an older picture");
    EXPECT_FALSE(QVNativeShare::I->ShareScreenshotWithText("text", "subject", "https://example.com"));
    EXPECT_FALSE(fs::exists(f.Shot())) << "a stale capture is never shared";
    // A share reaches the sheet some frames after it is asked for, so a wrongly queued one gets
    // time to show up before the count.
    f.Frames(3);
    EXPECT_EQ(ShareSheet::Count(), 0);
    EXPECT_FALSE(QVNativeShare::I->LastProblem().empty());
}

TEST(Share, TheSheetGetsThePictureTheWordsAndThePngType) {
    ShareFixture f;
    f.InstallFrame();
    ASSERT_TRUE(QVNativeShare::I->ShareScreenshotWithText("My race", "Quizzaroo", "https://example.com/q",
                                                          f.tl, f.tr, f.bl, f.br));
    // The call only queues the share, and the sheet is filled while the frames run.
    f.Frames(2);
    ASSERT_EQ(ShareSheet::Count(), 1);
    const ShareRequest& r = ShareSheet::LastRequest();
    EXPECT_EQ(r.file, f.Shot().string());
    EXPECT_EQ(r.text, "My race");
    EXPECT_EQ(r.subject, "Quizzaroo");
    EXPECT_EQ(r.link, "https://example.com/q");
    EXPECT_EQ(r.mimeType, "image/png");
    EXPECT_EQ(r.chooserTitle, "Select sharing app");
    // Has to be read before the next share, which writes to the same file.
    EXPECT_EQ(ScreenCapture::ReadPng(f.Shot())->width, 300);

    // The whole screen is read at the end of the frame it was asked in.
    ASSERT_TRUE(QVNativeShare::I->ShareScreenshotWithText("again", "", ""));
    f.Frames(2);
    ASSERT_EQ(ShareSheet::Count(), 2);
    EXPECT_EQ(ShareSheet::LastRequest().text, "again");
    EXPECT_EQ(ScreenCapture::ReadPng(f.Shot())->height, 1920);
}

TEST(Share, SharingWithNoScreenshotReportsIt) {
    ShareFixture f;
    EXPECT_FALSE(QVNativeShare::I->ShareLastScreenshot());
    EXPECT_EQ(QVNativeShare::I->LastProblem(), "no screenshot to share");
    EXPECT_EQ(ShareSheet::Count(), 0);

    // A picture that never appears is waited for a while, then given up.
    ASSERT_TRUE(QVNativeShare::I->ShareScreenshotWithText((f.dir / "never.png").string(), "", "", ""));
    EXPECT_EQ(QVNativeShare::I->SharesWaiting(), 1);
    // At most forty ticks of one second each, so a share that was never given up ends the loop and
    // fails the check after it.
    for (int i = 0; i < 20 && QVNativeShare::I->SharesWaiting() > 0; ++i) {
        f.rt.Tick(1.0f);
        f.rt.Tick(1.0f);
    }
    EXPECT_EQ(QVNativeShare::I->SharesWaiting(), 0);
    EXPECT_EQ(ShareSheet::Count(), 0);

    // The content is no real picture: sharing the last screenshot needs the file to be there and
    // does not decode it.
    TempDir::Write(f.Shot(), "png");
    ShareSheet::SetHandler([](const ShareRequest&, std::string*) { return true; });
    EXPECT_TRUE(QVNativeShare::I->ShareLastScreenshot());
    EXPECT_EQ(ShareSheet::Count(), 1);
    EXPECT_EQ(ShareSheet::LastRequest().file, f.Shot().string());
}

TEST(Share, TheFlashCaptureWritesItsOwnFileAndTheCleanUpTakesEveryPng) {
    ShareFixture f;
    f.InstallFrame();
    QVScreenShotHelper* helper = GameObject::Create("Helper")->AddComponent<QVScreenShotHelper>();
    helper->m_topLeft = f.tl;
    helper->m_topRight = f.tr;
    helper->m_bottomLeft = f.bl;
    helper->m_bottomRight = f.br;
    // The flag starts as true and the flash capture sets it to false, so true by itself does not
    // mean that a capture is running.
    EXPECT_TRUE(helper->m_isProcessing);
    // This form hands back the PNG as bytes, unlike the static one, which writes a file and
    // returns its path.
    const std::vector<uint8_t> png = helper->TakeScreenshot();
    EXPECT_FALSE(png.empty());
    EXPECT_TRUE(fs::is_empty(f.dir.path())) << "the bytes alone, no file";

    helper->StartCoroutine(helper->TakeScreenshot2());
    f.Frames(1);
    EXPECT_FALSE(helper->m_isProcessing);
    // The name differs by one letter from the screenshot.png used for sharing, so the two captures
    // do not overwrite each other.
    EXPECT_EQ(helper->m_screenShotPath, (f.dir / "sceenshot.png").string());
    EXPECT_EQ(ScreenCapture::ReadPng(helper->m_screenShotPath)->height, 200);
    EXPECT_GT(FadeOutScreen::Instance()->m_fAlpha, 0.9f) << "the screen flashes black";
    // The flash lasts a single frame at full strength; in the next one the fade already runs back
    // with direction -1.
    f.Frames(1);
    EXPECT_TRUE(FadeOutScreen::Instance()->IsDir(-1));

    TempDir::Write(f.dir / "other.png", "png");
    TempDir::Write(f.dir / "notes.txt", "keep");
    // The two are sceenshot.png and other.png: any PNG in the data folder goes, whoever wrote it,
    // and other files stay.
    EXPECT_EQ(QVNativeShare::ClearSavedScreenShots(), 2);
    EXPECT_TRUE(fs::exists(f.dir / "notes.txt"));
    EXPECT_FALSE(fs::exists(f.dir / "sceenshot.png"));
}

TEST(Share, OneInstanceForTheRun) {
    ShareFixture f;
    QVNativeShare* first = QVNativeShare::I.Get();
    QVNativeShare::Initialize();
    GameObject::Create("Second")->AddComponent<QVNativeShare>();
    // A component added by hand does not take over the instance, and the frame gives the surplus
    // one time to go before the count.
    f.Frames(1);
    EXPECT_EQ(QVNativeShare::I.Get(), first);
    EXPECT_EQ(FindObjectsOfType<QVNativeShare>().size(), 1u);
}
