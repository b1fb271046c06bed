// Clips made by ffmpeg decode to pictures of the right size and count, loop back to the
// start, and broken files are refused without a crash. The picture store keeps the latest
// picture of each name.
#include "platform/services/VideoDecoder.h"
#include "tests/TempDir.h"
#include "tests/platform/services/TestHttpServer.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(VideoDecoder, DecodesEveryPictureOfAClipAndLoops) {
    TempDir dir;
    const auto clip = dir / "clip.mp4";
    if (!MakeClip(clip, 64, 96, 1.0)) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";

    std::string why;
    auto d = VideoDecoder::Open(clip, &why);
    ASSERT_TRUE(d) << why;
    EXPECT_EQ(d->width(), 64);
    EXPECT_EQ(d->height(), 96);
    // MakeClip asks for 10 pictures a second, so one second of clip gives the 10 pictures counted
    // below.
    EXPECT_NEAR(d->frameRate(), 10.0, 0.01);
    std::vector<uint8_t> rgba;
    // Starting at -1 lets the first picture, whose time is 0, pass the strictly-later check in the
    // loop.
    double at = -1.0, last = -1.0;
    int pictures = 0;
    while (d->NextFrame(rgba, &at)) {
        ASSERT_EQ(rgba.size(), 64u * 96u * 4u);
        EXPECT_GT(at, last) << "pictures come in time order";
        last = at;
        ++pictures;
    }
    EXPECT_EQ(pictures, 10);
    // The loop ends on a NextFrame that returns false, so this reads what the buffer holds after
    // the end of the clip. Index 3 is the alpha byte of the top left pixel.
    EXPECT_EQ(rgba[3], 255) << "opaque";

    ASSERT_TRUE(d->Rewind());
    ASSERT_TRUE(d->NextFrame(rgba, &at));
    EXPECT_NEAR(at, 0.0, 1e-6);

    auto scaled = VideoDecoder::Open(clip, &why, 32, 32);
    ASSERT_TRUE(scaled);
    // The box is tighter on height: 32 / 96 is a third, and 64 / 3 = 21.33 comes down to 21.
    EXPECT_EQ(scaled->width(), 21) << "fits the box, keeping the shape";
    EXPECT_EQ(scaled->height(), 32);
    EXPECT_TRUE(VideoDecoder::Decodes(clip));
}

TEST(VideoDecoder, FilesThatAreNoClipsAreRefused) {
    TempDir dir;
    const auto clip = dir / "clip.mp4";
    if (!MakeClip(clip, 64, 96, 1.0)) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";
    const std::string bytes = TempDir::Read(clip);
    TempDir::Write(dir / "text.mp4", "APP this is no clip\n");
    TempDir::Write(dir / "empty.mp4", "");
    TempDir::Write(dir / "head.mp4", bytes.substr(0, 200));
    std::string noise(bytes.size(), '\0');
    // The multiplier scatters the index over the bits, giving the same junk bytes on every run, as
    // many as the real clip has.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    TempDir::Write(dir / "noise.mp4", noise);

    // missing.mp4 is never written, so it covers a path that cannot be opened.
    for (const char* name : {"text.mp4", "empty.mp4", "head.mp4", "noise.mp4", "missing.mp4"}) {
        std::string why;
        EXPECT_FALSE(VideoDecoder::Decodes(dir / name, &why)) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
}

TEST(VideoFrames, KeepsTheLatestPictureOfEachName) {
    std::vector<uint8_t> a(2 * 2 * 4, 10), b(1 * 1 * 4, 20);
    VideoFrames::Publish("one", 2, 2, a);
    const VideoPicture* p = VideoFrames::Find(VideoFrames::SpriteName("one"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 2);
    // The version is copied out before the second Publish, and the picture is looked up afresh
    // after it, so the comparison does not depend on the old pointer.
    const uint64_t first = p->version;
    VideoFrames::Publish("one", 1, 1, b);
    p = VideoFrames::Find("one");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 1);
    EXPECT_EQ(p->rgba[0], 20);
    EXPECT_GT(p->version, first);
    EXPECT_FALSE(VideoFrames::Find("two"));
    VideoFrames::Remove("one");
    EXPECT_FALSE(VideoFrames::Find("one"));
}
