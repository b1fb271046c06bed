// A child process writes settings in a tight loop and is killed with SIGKILL at random
// moments; every reopen must find a valid store whose keys all hold values the child wrote,
// never older than what an earlier reopen saw.
#include "platform/storage/SettingsStore.h"

#include "platform/runtime/Debug.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;

namespace {

constexpr int kKeys = 16;
const std::string kPadding(48, 'p');

std::string KeyName(int k) { return "key" + std::to_string(k); }

// Value number v goes to key v % kKeys, whose type is fixed by its number.
SettingValue ValueFor(int64_t v) {
    switch (v % kKeys % 3) {
    case 0: return static_cast<int32_t>(v);
    case 1: return static_cast<float>(v); // exact: v stays far below 2^24
    default: return std::to_string(v) + kPadding;
    }
}

// The value number a stored value carries, or -1 when the child cannot have written it.
int64_t NumberOf(int k, const SettingValue& value) {
    int64_t v = -1;
    if (const auto* i = std::get_if<int32_t>(&value)) v = *i;
    if (const auto* f = std::get_if<float>(&value)) v = static_cast<int64_t>(*f);
    if (const auto* s = std::get_if<std::string>(&value)) {
        const std::size_t digits = s->find('p');
        if (digits == std::string::npos || s->substr(digits) != kPadding) return -1;
        v = std::stoll(s->substr(0, digits));
    }
    if (v < 0 || v % kKeys != k || ValueFor(v) != value) return -1;
    return v;
}

[[noreturn]] void WriteForever(const std::filesystem::path& file, int64_t start) {
    auto store = SettingsStore::Open(file);
    for (int64_t v = start;; ++v) {
        if (v % 97 == 0) {
            // Whole replacements too: a kill inside one must leave the old content.
            std::vector<SettingEntry> all;
            const int64_t base = v - v % kKeys;
            for (int k = 0; k < kKeys; ++k)
                all.push_back({KeyName(k), ValueFor(base + k)});
            store->ReplaceAll(all);
        } else {
            store->Set(KeyName(static_cast<int>(v % kKeys)), ValueFor(v));
        }
    }
}

} // namespace

TEST(SettingsStoreKill, SurvivesSigkillAtRandomMoments) {
    TempDir dir;
    const auto file = dir / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(500, 30000);

    std::map<int, int64_t> seen;
    int64_t next = 1;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteForever(file, next);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;

        ScopedLogCapture log;
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store->IsPersistent()) << "round " << round;
        ASSERT_TRUE(store->MovedAsidePath().empty()) << "round " << round;
        ASSERT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines()[0].text;

        const auto entries = store->Entries();
        ASSERT_GE(entries.size(), seen.size()) << "keys vanished in round " << round;
        for (const SettingEntry& e : entries) {
            ASSERT_EQ(e.key.rfind("key", 0), 0u) << e.key;
            const int k = std::stoi(e.key.substr(3));
            const int64_t v = NumberOf(k, e.value);
            ASSERT_GE(v, 0) << "round " << round << ": " << e.key << " holds a value nobody wrote";
            ASSERT_GE(v, seen[k]) << "round " << round << ": " << e.key << " went back in time";
            seen[k] = v;
            next = std::max(next, v + 1);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kKeys));
}
