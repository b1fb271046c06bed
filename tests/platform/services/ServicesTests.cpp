// Haptics and opening addresses: the switch that silences pulses, the device hook, and which
// addresses are ever handed to the system opener.
#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Haptics.h"
#include "platform/services/Url.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/TempDir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;

namespace {
// Leaves the process-wide switches as a test found them.
struct HapticsReset {
    // Clears on the way in as well, so a pulse counted by an earlier test cannot upset the exact
    // counts checked here.
    HapticsReset() {
        Haptics::SetEnabled(true);
        Haptics::SetDevice(nullptr);
        Haptics::ResetCounts();
    }
    // Runs even when an ASSERT leaves the test early. Dropping the device matters because its
    // callback may refer to the test's local variables.
    ~HapticsReset() {
        Haptics::SetEnabled(true);
        Haptics::SetDevice(nullptr);
        Haptics::ResetCounts();
    }
};
struct OpenerReset {
    // Needed for the same reason: the test's opener refers to local variables that end with the
    // test.
    ~OpenerReset() { Url::SetOpener(nullptr); }
};
} // namespace

TEST(Haptics, EachPulseReachesTheDeviceOnlyWhileSwitchedOn) {
    HapticsReset reset;
    std::vector<HapticType> felt;
    Haptics::SetDevice([&](HapticType t) { felt.push_back(t); });
    Haptics::Light();
    Haptics::Medium();
    Haptics::Heavy();
    Haptics::Success();
    Haptics::Failure();
    Haptics::Vibrate();
    Haptics::Light();
    const std::vector<HapticType> expected = {HapticType::Light,   HapticType::Medium,  HapticType::Heavy,
                                              HapticType::Success, HapticType::Failure, HapticType::Vibrate,
                                              HapticType::Light};
    EXPECT_EQ(felt, expected);
    // Light was played first and last, hence 2; the repeat shows that counts add up per type.
    EXPECT_EQ(Haptics::Count(HapticType::Light), 2);
    EXPECT_EQ(Haptics::Count(HapticType::Failure), 1);

    Haptics::SetEnabled(false); // the player's vibration switch
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::Heavy();
    Haptics::Play(HapticType::Success);
    EXPECT_EQ(felt.size(), expected.size()) << "no pulse while switched off";
    // Still 1 from the first Heavy, so a pulse that is switched off is not counted either.
    EXPECT_EQ(Haptics::Count(HapticType::Heavy), 1);

    Haptics::SetEnabled(true);
    // The enum's end marker is passed like a real type with the switch on, so it must be turned
    // away by its value. Asking for its count gives 0.
    Haptics::Play(HapticType::Count); // not a pulse
    EXPECT_EQ(felt.size(), expected.size());
    EXPECT_EQ(Haptics::Count(HapticType::Count), 0);
    Haptics::ResetCounts();
    EXPECT_EQ(Haptics::Count(HapticType::Light), 0);
}

TEST(Url, OnlyWebAndStoreAddressesReachTheOpener) {
    OpenerReset reset;
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/app?id=1", true},
        {"http://example.org", true},
        {"market://details?id=com.example.quiz", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"https://example.org/a b", false},      // a space could split a command line
        {"https://example.org/\n--flag", false}, // so could a line break
        {"https://example.org/\x7f", false},
        {" https://example.org", false},
        {"HTTPS://example.org", false},
        {"https://" + std::string(2041, 'a'), false}, // 2049 characters
        {"https://" + std::string(2040, 'a'), true},  // 2048
    };
    std::vector<std::string> opened;
    // The opener reads this by reference, so changing it later makes the same opener report
    // failure.
    bool answer = true;
    Url::SetOpener([&](const std::string& u) {
        opened.push_back(u);
        return answer;
    });
    for (const Case& c : cases) {
        // Cut to 40 characters so the very long addresses do not flood a failure message.
        SCOPED_TRACE(c.url.substr(0, 40));
        opened.clear();
        EXPECT_EQ(Url::IsAllowed(c.url), c.allowed);
        // Open passes on the opener's own answer. That is true throughout this loop, so the result
        // depends on the address alone.
        EXPECT_EQ(Url::Open(c.url), c.allowed);
        if (c.allowed) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], c.url) << "handed on unchanged";
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_NE(Url::LastRequested(), c.url) << "a refused address is not remembered";
        }
    }

    answer = false; // the opener failed to start
    EXPECT_FALSE(Url::Open("https://example.org/b"));
    Url::SetOpener(nullptr);
    EXPECT_FALSE(Url::Open("https://example.org/c")) << "nothing to open with";
    // An allowed address is remembered before it is known whether anything opened it, so the last
    // request is kept even with no opener.
    EXPECT_EQ(Url::LastRequested(), "https://example.org/c");
}

TEST(Haptics, TheSwitchLivesInTheSettingsStoreAndPulsesAreLogged) {
    HapticsReset reset;
    TempDir dir;
    {
        // Each block is one run of the game. The first runtime ends with its block, so the second
        // can learn the choice only from the folder they share.
        Runtime rt;
        PlayerPrefs::OpenFolder(dir.path());
        EXPECT_TRUE(Haptics::IsEnabled()) << "on when nothing is stored";
        Haptics::SetEnabled(false);
    }
    {
        Runtime rt; // the next start reads the player's choice back
        PlayerPrefs::OpenFolder(dir.path());
        EXPECT_FALSE(Haptics::IsEnabled());
        ScopedLogCapture log;
        Haptics::Heavy();
        EXPECT_FALSE(log.Contains("Haptics")) << "a switched-off pulse is not felt or logged";
        // The wipe takes effect within the same run, so the switch follows the store and needs no
        // restart.
        PlayerPrefs::DeleteAll(); // settings wiped: back to the default
        EXPECT_TRUE(Haptics::IsEnabled());
        Haptics::Heavy();
        EXPECT_TRUE(log.Contains("Haptics: heavy"));
        // The Heavy sent while switched off was not counted, leaving 1 for the one after the wipe.
        EXPECT_EQ(Haptics::Count(HapticType::Heavy), 1);
    }
}

TEST(Url, TheDesktopOpenerGetsTheAddressAsOneArgumentWithNoShell) {
    OpenerReset reset;
    TempDir dir;
    Runtime rt;
    // A stand-in opener that writes each argument it got on a line of its own.
    const std::filesystem::path script = dir / "opener.sh";
    const std::filesystem::path record = dir / "argv.txt";
    // The script writes to a ".part" file and then renames it. The wait below looks for the final
    // name, so it cannot find a half-written record.
    TempDir::Write(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                               record.string() + ".part\"\nmv \"" + record.string() + ".part\" \"" +
                               record.string() + "\"\n");
    // The file is started directly as a program, so it needs the execute permission.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    PlayerPrefs::SetString(Url::kOpenerKey, script.string());
    Url::SetOpener(Url::DesktopOpener());

    const std::filesystem::path marker = dir / "pwned";
    // Shell syntax is allowed in an address as long as it has no spaces, so ${IFS} stands where a
    // shell would put one. If a shell did read this text, touch would create the marker file.
    const std::string url = "https://example.org/?q=$(touch${IFS}" + marker.string() + ");x=`id`&y=|z";
    ASSERT_TRUE(Url::IsAllowed(url));
    ASSERT_TRUE(Url::Open(url));
    // The opener is a separate process that may finish after Open returns. The wait gives it up to
    // 500 times 10 ms, about 5 s, and ends as soon as the record appears.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The script prints one line per argument, so an address split in two would show up as an
    // extra line.
    EXPECT_EQ(TempDir::Read(record), url + "\n") << "exactly one argument, unchanged";
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing in the address ran";

    // The handler installed earlier is kept and only the setting changes, so the program to run is
    // looked up at each open.
    PlayerPrefs::SetString(Url::kOpenerKey, (dir / "no-such-opener").string());
    EXPECT_FALSE(Url::Open("https://example.org/")) << "an opener that cannot start is a failure";
    // An empty argument list names no program to start, so it counts as a failure too.
    EXPECT_FALSE(Url::Spawn({}));
}

TEST(StoreLinks, AddressesAndThePackageIdAreSettings) {
    Runtime rt;
    // With nothing stored, the link is built from the default package id.
    EXPECT_EQ(StoreLinks::AppLink(), "https://play.google.com/store/apps/details?id=com.quizzaroo.game");
    PlayerPrefs::SetString(StoreLinks::kPackageIdKey, "org.example.quiz");
    PlayerPrefs::SetString(StoreLinks::kDeveloperKey, "https://store.example/dev");
    // The stored id replaces only the end of the link; the store's address in front stays the
    // same.
    EXPECT_EQ(StoreLinks::AppLink(), "https://play.google.com/store/apps/details?id=org.example.quiz");
    // This key works the other way round: it replaces the address in front, and the id is still
    // added after it.
    EXPECT_EQ(StoreLinks::DeveloperLink(), "https://store.example/dev?id=Quizzaroo");
}
