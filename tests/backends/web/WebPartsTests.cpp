// The browser front end's parts that need no page, run under node with a localStorage that
// can be filled up (storage_shim.js): the settings store, the events log's cap, the keys and
// the touch coordinates.
#include "backends/web/BrowserStore.h"
#include "backends/web/WebLoop.h"
#include "backends/web/WebPage.h"
#include "platform/input/Input.h"

#include <cmath>
#include <cstdio>
#include <emscripten.h>
#include <limits>
#include <string>

namespace {

// Shared by all the checks below. A failed check adds one and lets the run go on, so a single run
// reports every failure it reaches, and main turns the total into the exit status.
int g_failures = 0;

// The do/while wrapper makes the macro one statement, so it can stand as the unbraced body of the
// loops below. The condition is evaluated once, which matters because many checks call methods
// that change the store.
#define CHECK(cond)                                                                                          \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::printf("FAIL %s:%d: %s\n", __FILE__, __LINE__, #cond);                                      \
            ++g_failures;                                                                                    \
        }                                                                                                    \
    } while (0)

// clang-format off
EM_JS(void, SetQuota, (double chars), { globalThis.storageQuota = chars; });
// The keys are copied into an array before anything is removed. Removing while walking
// localStorage by index would shift the later keys down and skip some of them.
EM_JS(void, ClearStorage, (), { for (const k of [...Array(localStorage.length).keys()].map((i) => localStorage.key(i))) localStorage.removeItem(k); });
// Writes past the store, so the caller gives the full key with its prefix and the value in its
// encoded form.
EM_JS(void, PutRaw, (const char* key, const char* value), { localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); });
// clang-format on

using Engine::SettingValue;
using Web::BrowserStore;

std::unique_ptr<BrowserStore> Fresh() {
    // The quota is lifted first, so that a limit set by an earlier test does not carry over.
    // Storage is shared by all the tests, and each one relies on starting from an empty one.
    SetQuota(std::numeric_limits<double>::infinity());
    ClearStorage();
    return BrowserStore::Open(nullptr);
}

void ValuesRoundTripThroughTheStoredForm() {
    // These are the edges of each type: the lowest int, the lowest finite float, the smallest
    // denormal, an empty string, and a string that itself looks like an encoded value and holds
    // UTF-8 and a newline. The comparison is exact, so the text form of a float must carry enough
    // digits to give back the same value.
    const SettingValue values[] = {
        SettingValue(int32_t{0}),
        SettingValue(std::numeric_limits<int32_t>::min()),
        SettingValue(0.1f),
        SettingValue(-3.4028235e38f),
        SettingValue(1e-45f),
        SettingValue(std::string()),
        SettingValue(std::string("s:i:7 \xc3\xab\n")),
    };
    for (const SettingValue& v : values)
        CHECK(BrowserStore::Decode(BrowserStore::Encode(v)) == v);
    // Covers a missing tag, a missing value, trailing characters, an int beyond 32 bits and an
    // unknown tag. A lone "s" is refused because it has no colon, while the empty string above
    // must still come back as a value.
    for (const char* bad : {"", "i", "i:", "i:12x", "i:99999999999", "f:", "f:1.5q", "x:1", "s"})
        CHECK(!BrowserStore::Decode(bad).has_value());
}

void WhatIsSetIsThereAtTheNextVisit() {
    auto store = Fresh();
    CHECK(store);
    store->SetInt("LAST_LEVEL", 7);
    store->SetFloat("volume", 0.3f);
    store->SetString("name", "Zoë");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    PutRaw("quizzaroo/broken", "i:seven"); // unreadable entries are left out
    PutRaw("other-site-key", "i:1");       // and so is what is not the game's
    auto again = BrowserStore::Open(nullptr);
    CHECK(again->GetInt("LAST_LEVEL") == 7);
    CHECK(again->GetFloat("volume") == 0.3f);
    CHECK(again->GetString("name") == "Zoë");
    CHECK(!again->HasKey("gone") && !again->HasKey("broken") && !again->HasKey("other-site-key"));
    CHECK(again->GetString("LAST_LEVEL", "d") == "d"); // another type reads as the default
    // Three entries are left of the six keys written: LAST_LEVEL, volume and name. The deleted,
    // the unreadable and the foreign key are not counted.
    CHECK(again->Entries().size() == 3 && again->Entries().front().key == "LAST_LEVEL");
    CHECK(again->DeleteAll() && BrowserStore::Open(nullptr)->Entries().empty());
}

void AFullStorageKeepsTheRunGoingAndSaysSo() {
    auto store = Fresh();
    store->SetInt("COIN_NUMBER", 10);
    SetQuota(0);
    // The write reports failure, yet the value in memory changes to 60. Only a reopened store
    // shows that storage still has 10.
    CHECK(!store->SetInt("COIN_NUMBER", 60));
    CHECK(store->GetInt("COIN_NUMBER") == 60); // this run plays on with it
    CHECK(store->FailedWrites() == 1 && store->WriteError().find("full") != std::string::npos);
    SetQuota(std::numeric_limits<double>::infinity());
    CHECK(BrowserStore::Open(nullptr)->GetInt("COIN_NUMBER") == 10); // the next visit has the last kept
}

void AReplacementThatDoesNotFitLeavesTheSaveAsItWas() {
    auto store = Fresh();
    store->SetInt("LAST_LEVEL", 4);
    store->SetString("name", "Ann");
    // The two new strings are 60 characters by themselves, so with their keys and type tags they
    // cannot both fit. The first is short enough that a replacement done entry by entry could
    // leave it behind, which the checks for "a" would catch.
    SetQuota(60);
    const std::vector<Engine::SettingEntry> big = {{"a", SettingValue(std::string(20, 'x'))},
                                                   {"b", SettingValue(std::string(40, 'y'))}};
    CHECK(!store->ReplaceAll(big));
    CHECK(store->GetInt("LAST_LEVEL") == 4 && !store->HasKey("a"));
    auto again = BrowserStore::Open(nullptr);
    CHECK(again->GetInt("LAST_LEVEL") == 4 && again->GetString("name") == "Ann" && !again->HasKey("a"));
    SetQuota(std::numeric_limits<double>::infinity());
    // Replacing also drops the keys that are not in the new list: "name" goes, and one entry
    // remains.
    CHECK(store->ReplaceAll({{"LAST_LEVEL", SettingValue(int32_t{9})}}));
    CHECK(BrowserStore::Open(nullptr)->Entries().size() == 1);
}

void ABatchLandsWholeAtItsEnd() {
    auto store = Fresh();
    store->SetInt("LAST_ROUND", 3);
    store->BeginBatch();
    store->BeginBatch(); // nested: the outermost end counts
    store->SetInt("LAST_ROUND", 0);
    store->SetInt("LAST_LEVEL", 5);
    // The key is set and then deleted within one batch, so the last operation on it must decide.
    store->DeleteKey("LAST_ROUND");
    store->EndBatch();
    CHECK(store->GetInt("LAST_LEVEL") == 5 && !store->HasKey("LAST_ROUND")); // read back at once
    CHECK(BrowserStore::Open(nullptr)->GetInt("LAST_ROUND") == 3); // a page closed now keeps the old
    // The outermost end does the writing and answers whether it landed.
    CHECK(store->EndBatch());
    auto after = BrowserStore::Open(nullptr);
    CHECK(after->GetInt("LAST_LEVEL") == 5 && !after->HasKey("LAST_ROUND"));

    // One that does not fit: none of it lands.
    SetQuota(45);
    store->BeginBatch();
    store->SetInt("LAST_LEVEL", 6);
    // The new LAST_LEVEL takes no more room than the old one, so it is this name that breaks the
    // quota. Finding 5 in storage afterwards shows that the level was held back together with it.
    store->SetString("name", std::string(30, 'n'));
    CHECK(!store->EndBatch());
    CHECK(store->GetInt("LAST_LEVEL") == 6); // the run plays on with it
    SetQuota(std::numeric_limits<double>::infinity());
    auto kept = BrowserStore::Open(nullptr);
    CHECK(kept->GetInt("LAST_LEVEL") == 5 && !kept->HasKey("name"));

    // Not a number is refused outright, in memory too, unlike a value that merely finds the
    // storage full. A replacement containing one leaves the current entries alone.
    CHECK(!store->SetFloat("speed", std::nanf("")) && !store->HasKey("speed"));
    CHECK(!store->ReplaceAll({{"speed", SettingValue(std::nanf(""))}}) && store->GetInt("LAST_LEVEL") == 6);
}

void TheEventsLogIsCutAtALineStart() {
    using Web::EventMirror;
    CHECK(EventMirror::Capped("a\n", "b\n", 10) == "a\nb\n");
    // Together the text is 11 characters, and its last 7 begin at the newline that ends the first
    // line. The cut moves on to the next line start, which leaves 6 characters. In the last case
    // no line starts within the final 5, so nothing is kept.
    CHECK(EventMirror::Capped("aaaa\nbb\n", "cc\n", 7) == "bb\ncc\n");
    CHECK(EventMirror::Capped("", "a-very-long-line\n", 5).empty());
}

void KeysAndTouchPoints() {
    using K = Engine::KeyCode;
    // The codes name physical keys. The numpad's Enter shares Return with the main one, and a key
    // without a mapping gives None.
    const struct {
        const char* code;
        K key;
    } keys[] = {{"ArrowLeft", K::Left},     {"KeyD", K::D},   {"Space", K::Space}, {"Escape", K::Escape},
                {"NumpadEnter", K::Return}, {"KeyQ", K::None}};
    for (const auto& k : keys)
        CHECK(Web::KeyForCode(k.code) == static_cast<int>(k.key));
    CHECK(Web::KeyForCode(nullptr) == 0);
    // A 360 x 640 CSS canvas backed by 1080 x 1920 pixels: the top-left corner is y = 1920.
    float x = 0, y = 0;
    Web::CssToScreen(0, 0, 360, 640, 1080, 1920, x, y);
    CHECK(x == 0 && y == 1920);
    // The scale is 3 both ways, and y is flipped: x is 180 * 3 = 540 and y is (640 - 480) * 3 =
    // 480.
    Web::CssToScreen(180, 480, 360, 640, 1080, 1920, x, y);
    CHECK(x == 540 && y == 480);
}

} // namespace

int main() {
    ValuesRoundTripThroughTheStoredForm();
    WhatIsSetIsThereAtTheNextVisit();
    AFullStorageKeepsTheRunGoingAndSaysSo();
    AReplacementThatDoesNotFitLeavesTheSaveAsItWas();
    ABatchLandsWholeAtItsEnd();
    TheEventsLogIsCutAtALineStart();
    KeysAndTouchPoints();
    // The success message has no placeholder, so printf ignores the extra argument.
    std::printf(g_failures ? "%d check(s) failed\n" : "web parts: all checks passed\n", g_failures);
    return g_failures ? 1 : 0;
}
