/*
 * Keeps typed settings in a map in memory and mirrors changes to the page's localStorage through
 * small JavaScript functions. Open probes the storage, then loads and decodes the entries under
 * the prefix; after that, reads are answered from the map alone. A setter changes the map first,
 * then writes at once or, inside a batch, only notes what changed. EndBatch and an unbatched
 * ReplaceAll go through WriteThrough, which takes a snapshot and puts it back when a write is
 * refused. Refused writes end in Failed, which counts them and keeps the reason.
 */
#include "backends/web/BrowserStore.h"

#include "platform/runtime/Debug.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <nlohmann/json.hpp>
#include <utility>

namespace Web {
namespace {

// Answers 0 when written, 1 when the storage is full, 2 when the browser refused otherwise.
// clang-format off
EM_JS(int, qz_storage_set, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        // Code 22 is the older numeric form of the quota error, for browsers that do not give it
        // by that name.
        return e && (e.name === 'QuotaExceededError' || e.code === 22) ? 1 : 2;
    }
});
// clang-format on

// clang-format off
EM_JS(int, qz_storage_remove, (const char* key), {
    try {
        localStorage.removeItem(UTF8ToString(key));
        return 0;
    } catch (e) {
        return 2;
    }
});
// clang-format on

// Every entry under the prefix as a JSON array of [key, value] pairs (keys without the
// prefix), in memory the caller frees; null when the storage cannot be read at all.
// clang-format off
EM_JS(char*, qz_storage_dump, (const char* prefix), {
    try {
        const p = UTF8ToString(prefix);
        const pairs = [];
        for (let i = 0; i < localStorage.length; ++i) {
            const k = localStorage.key(i);
            if (k !== null && k.startsWith(p))
                pairs.push([ k.substring(p.length), localStorage.getItem(k) ]);
        }
        const text = JSON.stringify(pairs);
        // Counts UTF-8 bytes, not JavaScript characters, plus one for the closing NUL: an é is one
        // character but two bytes.
        const n = lengthBytesUTF8(text) + 1;
        const out = _malloc(n);
        stringToUTF8(text, out, n);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, qz_storage_clear, (const char* prefix), {
    try {
        const p = UTF8ToString(prefix);
        // Collected first, removed afterwards: removing an entry during the walk would shift the
        // indexes, so with a, b, c at 0, 1, 2, dropping a moves b to 0 and the walk would step
        // over it.
        const doomed = [];
        for (let i = 0; i < localStorage.length; ++i) {
            const k = localStorage.key(i);
            if (k !== null && k.startsWith(p)) doomed.push(k);
        }
        for (const k of doomed)
            localStorage.removeItem(k);
        return 0;
    } catch (e) {
        return 2;
    }
});
// clang-format on

std::string Full(std::string_view key) { return std::string(BrowserStore::kPrefix) + std::string(key); }

// The stored pairs; nullopt when the storage cannot be read.
std::optional<std::vector<std::pair<std::string, std::string>>> Dump() {
    char* raw = qz_storage_dump(BrowserStore::kPrefix);
    if (!raw) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> out;
    // Parses without exceptions: broken text gives a discarded value, which is no array, so the
    // answer is then an empty list and not nullopt.
    const nlohmann::json pairs = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (!pairs.is_array()) return out;
    for (const auto& p : pairs)
        if (p.is_array() && p.size() == 2 && p[0].is_string() && p[1].is_string())
            out.emplace_back(p[0].get<std::string>(), p[1].get<std::string>());
    return out;
}

const char* WriteProblem(int code) {
    return code == 1 ? "the browser's storage for this page is full"
                     : "the browser refused to store the save";
}

} // namespace

std::string BrowserStore::Encode(const Engine::SettingValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return "i:" + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        // The longest texts, such as f:-1.17549435e-38, take 17 characters and a NUL, so 32 is
        // enough. 0.1f becomes f:0.100000001.
        char text[32];
        std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f)); // nine digits: exact
        return text;
    }
    return "s:" + std::get<std::string>(value);
}

std::optional<Engine::SettingValue> BrowserStore::Decode(std::string_view text) {
    // Just the first two characters are split off, so s:a:b gives the text a:b, and s: alone gives
    // an empty string.
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string_view body = text.substr(2);
    switch (text[0]) {
    case 'i': {
        int32_t v = 0;
        const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
        // The whole body must be the number: 12x stops at the x and 3000000000 does not fit
        // int32_t, so both give nullopt.
        if (ec != std::errc() || end != body.data() + body.size() || body.empty()) return std::nullopt;
        return Engine::SettingValue(v);
    }
    case 'f': {
        // strtof reads up to a NUL, which a string_view does not promise, hence the copy.
        const std::string copy(body);
        char* end = nullptr;
        const float v = std::strtof(copy.c_str(), &end);
        if (copy.empty() || end != copy.c_str() + copy.size() || std::isnan(v)) return std::nullopt;
        return Engine::SettingValue(v);
    }
    case 's': return Engine::SettingValue(std::string(body));
    default: return std::nullopt;
    }
}

std::unique_ptr<BrowserStore> BrowserStore::Open(std::string* reason) {
    // A probe write tells a usable storage from one the browser only pretends to have.
    const std::string probe = Full(".probe");
    const int written = qz_storage_set(probe.c_str(), "1");
    // The probe goes away before Dump runs. Should one ever be left behind, its text is too short
    // for Decode, so it never becomes a setting.
    if (written == 2 || qz_storage_remove(probe.c_str()) != 0) {
        if (reason)
            *reason = "the browser does not let this page keep data (private mode or blocked site data)";
        return nullptr;
    }
    auto pairs = Dump();
    if (!pairs) {
        if (reason) *reason = "the browser does not let this page read its data";
        return nullptr;
    }
    std::unique_ptr<BrowserStore> store(new BrowserStore());
    // Text that Decode does not accept stays out of memory, but remains in the storage until its
    // key is written or deleted or the prefix is cleared.
    for (auto& [key, text] : *pairs)
        if (auto value = Decode(text)) store->m_values.emplace(std::move(key), std::move(*value));
    // A full storage still opens: what it holds is read, and the first write says so.
    return store;
}

bool BrowserStore::Failed(const std::string& why) {
    // Logs the first failure only, so a full storage does not flood the log; the count and the
    // latest reason are still updated. The constant false lets callers write rc == 0 ||
    // Failed(...).
    if (m_failedWrites++ == 0) Engine::Debug::LogError("Settings: " + why + "; progress is not being kept");
    m_writeError = why;
    return false;
}

std::optional<Engine::SettingValue> BrowserStore::Get(std::string_view key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

namespace {
// As on the desktop: NaN is no setting.
bool RefusesNaN(std::string_view key, const Engine::SettingValue& value) {
    const float* f = std::get_if<float>(&value);
    if (!f || !std::isnan(*f)) return false;
    Engine::Debug::LogWarning("Settings: refused to store NaN under \"" + std::string(key) + "\"");
    return true;
}
} // namespace

bool BrowserStore::Set(std::string_view key, const Engine::SettingValue& value) {
    if (RefusesNaN(key, value)) return false;
    // The run keeps the value either way: a refused write costs the next visit, not this one.
    m_values.insert_or_assign(std::string(key), value);
    // Only the key is noted. EndBatch writes the value memory holds by then, so three Sets of one
    // key cost one write.
    if (m_batchDepth > 0) {
        m_batchKeys.emplace(key);
        return true;
    }
    const int rc = qz_storage_set(Full(key).c_str(), Encode(value).c_str());
    return rc == 0 || Failed(WriteProblem(rc));
}

bool BrowserStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

bool BrowserStore::DeleteKey(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
    // A noted key that is missing from m_values when the batch ends is what makes WriteThrough
    // remove it from the storage.
    if (m_batchDepth > 0) {
        m_batchKeys.emplace(key);
        return true;
    }
    return qz_storage_remove(Full(key).c_str()) == 0 || Failed(WriteProblem(2));
}

bool BrowserStore::DeleteAll() {
    m_values.clear();
    if (m_batchDepth > 0) {
        // Keys noted earlier can stay in m_batchKeys: those no longer in memory are just removed
        // once more from an emptied storage.
        m_batchCleared = true;
        return true;
    }
    return qz_storage_clear(kPrefix) == 0 || Failed(WriteProblem(2));
}

std::vector<Engine::SettingEntry> BrowserStore::Entries() const {
    std::vector<Engine::SettingEntry> out;
    out.reserve(m_values.size());
    for (const auto& [key, value] : m_values)
        out.push_back({key, value});
    return out;
}

bool BrowserStore::WriteThrough(const std::set<std::string, std::less<>>& keys, bool clearFirst) {
    // localStorage has no transactions: on a refused write, what was there goes back.
    const auto before = Dump();
    // Without a snapshot there is nothing to go back to, so the storage is left untouched.
    if (!before) return Failed(WriteProblem(2));
    int rc = clearFirst ? qz_storage_clear(kPrefix) : 0;
    // Stops at the first refusal, and rc keeps its kind for the message.
    for (auto k = keys.begin(); rc == 0 && k != keys.end(); ++k) {
        const auto it = m_values.find(*k);
        rc = it != m_values.end() ? qz_storage_set(Full(*k).c_str(), Encode(it->second).c_str())
                                  : qz_storage_remove(Full(*k).c_str());
    }
    if (rc == 0) return true;
    // Clearing first drops keys the failed attempt added and frees the room the old texts need.
    // They go back as raw text, so entries Decode cannot read survive too.
    qz_storage_clear(kPrefix);
    for (const auto& [key, text] : *before)
        qz_storage_set(Full(key).c_str(), text.c_str());
    return Failed(WriteProblem(rc));
}

bool BrowserStore::ReplaceAll(const std::vector<Engine::SettingEntry>& entries) {
    // Checked before anything changes: one NaN refuses the whole list.
    for (const auto& e : entries)
        if (RefusesNaN(e.key, e.value)) return false;
    std::map<std::string, Engine::SettingValue, std::less<>> values;
    // When a key appears twice, the later entry wins.
    for (const auto& e : entries)
        values.insert_or_assign(e.key, e.value);
    if (m_batchDepth > 0) {
        m_values = std::move(values);
        m_batchCleared = true;
        return true;
    }
    std::set<std::string, std::less<>> keys;
    for (const auto& [key, value] : values)
        keys.insert(key);
    // The new map must be in place before WriteThrough runs, because that reads the values from
    // m_values.
    auto previous = std::exchange(m_values, std::move(values));
    if (WriteThrough(keys, true)) return true;
    m_values = std::move(previous); // all or nothing, in memory too
    return false;
}

bool BrowserStore::BeginBatch() {
    if (m_batchDepth++ == 0) {
        m_batchKeys.clear();
        m_batchCleared = false;
    }
    return true;
}

bool BrowserStore::EndBatch() {
    // An inner EndBatch, or one without a BeginBatch, writes nothing and answers true. From depth
    // 2, the first call goes to 1 and the second to 0, where the write happens.
    if (m_batchDepth == 0 || --m_batchDepth > 0) return true;
    std::set<std::string, std::less<>> keys = std::move(m_batchKeys);
    m_batchKeys.clear();
    // The storage will be emptied, so everything in memory has to be written again, including
    // ReplaceAll's entries, which were never noted as keys.
    if (m_batchCleared)
        for (const auto& [key, value] : m_values)
            keys.insert(key);
    const bool cleared = std::exchange(m_batchCleared, false);
    return WriteThrough(keys, cleared);
}

} // namespace Web
