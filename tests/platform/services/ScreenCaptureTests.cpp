// Screen capture against a frame of known pixels: the area read (y from the bottom), its
// clipping, the PNG written, and the clear failure where nothing draws.
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/ScreenCapture.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Pixel (x, y-from-top) of the fake frame: red = x, green = y, blue = 7.
void InstallFrame() {
    ScreenCapture::SetFrameReader([](int w, int h, std::vector<uint8_t>& rgba) {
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
} // namespace

TEST(ScreenCapture, WithoutAFrameReaderNothingIsWritten) {
    Runtime rt;
    TempDir dir;
    std::string why;
    EXPECT_FALSE(ScreenCapture::Read(ScreenCapture::WholeScreen(), &why));
    EXPECT_NE(why.find("nothing draws"), std::string::npos) << why;
    EXPECT_FALSE(ScreenCapture::WritePng(dir / "shot.png", CapturedImage{}, &why));
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

TEST(ScreenCapture, ReadsTheAreaAskedForFromTheBottomLeft) {
    Runtime rt;
    Screen::SetSize(200, 100);
    InstallFrame();
    // x 10..39, y 20..49 from the bottom: rows 50..79 from the top.
    auto image = ScreenCapture::Read({10, 20, 30, 30});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 30);
    EXPECT_EQ(image->height, 30);
    EXPECT_EQ(image->rgb[0], 10); // left
    EXPECT_EQ(image->rgb[1], 50); // top row of the area
    const size_t lastRow = static_cast<size_t>(29) * 30 * 3;
    EXPECT_EQ(image->rgb[lastRow + 1], 79);
    EXPECT_EQ(image->rgb[2], 7);

    auto clipped = ScreenCapture::Read({190, 90, 50, 50});
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->width, 10);
    EXPECT_EQ(clipped->height, 10);
    std::string why;
    EXPECT_FALSE(ScreenCapture::Read({300, 0, 10, 10}, &why));
    EXPECT_FALSE(ScreenCapture::Read({0, 0, 0, 10}, &why));

    TempDir dir;
    ASSERT_TRUE(ScreenCapture::WritePng(dir / "shot.png", *image, &why)) << why;
    auto back = ScreenCapture::ReadPng(dir / "shot.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 30);
    EXPECT_EQ(back->height, 30);
    EXPECT_EQ(back->rgb, image->rgb);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no part file left";
}

TEST(ScreenCapture, TheReaderBelongsToItsRuntime) {
    {
        Runtime rt;
        InstallFrame();
        EXPECT_TRUE(ScreenCapture::HasFrameReader());
    }
    Runtime next;
    EXPECT_FALSE(ScreenCapture::HasFrameReader());
}
