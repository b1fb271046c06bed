/*
 * Finds the data folder and reads numeric options strictly. The Read functions share one pattern:
 * check the characters, convert, check that the whole text was used and the range holds, and only
 * then write out. An error comes back as text and leaves out as it was, so a caller's default
 * survives a bad option.
 */
#include "apps/quizzaroo/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the result would be a path
    // relative to the current folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "quizzaroo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "quizzaroo";
    return std::filesystem::current_path() / "quizzaroo-data";
}

std::filesystem::path ResolveDataDir(const AppOptions& options) {
    return options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
}

namespace {

// Needed because from_chars stops quietly at the first other character: "12ab" would read as 12.
// Empty text is refused too.
bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string NotANumber(std::string_view name, std::string_view text, const char* what) {
    return std::string(name) + ": \"" + std::string(text) + "\" is not " + what;
}

} // namespace

std::string ReadCount(std::string_view name, std::string_view text, uint64_t& out) {
    if (!AllDigits(text)) return NotANumber(name, text, "a whole number of 0 or more");
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only digits get here, so the one failure left is overflow, as with 18446744073709551616, one
    // above the maximum.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::string(name) + " must be at most " + std::to_string(std::numeric_limits<uint64_t>::max());
    out = value;
    return {};
}

std::string ReadWhole(std::string_view name, std::string_view text, int lo, int hi, int& out) {
    // Takes off a single minus for the digit check only; "-" leaves nothing and "--5" leaves "-5",
    // and both are refused. The conversion below still reads the sign.
    const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    if (!AllDigits(digits)) return NotANumber(name, text, "a whole number");
    // Wider than int, so 2147483648 converts and then fails the comparison with hi instead of
    // wrapping in the cast.
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool inRange = ec == std::errc() && end == text.data() + text.size() && value >= lo && value <= hi;
    if (!inRange) {
        // An upper limit of INT_MAX means no real limit, so the message leaves it out.
        if (hi == std::numeric_limits<int>::max())
            return std::string(name) + " must be " + std::to_string(lo) + " or more";
        return std::string(name) + " must be from " + std::to_string(lo) + " to " + std::to_string(hi);
    }
    out = static_cast<int>(value);
    return {};
}

std::string ReadFraction(std::string_view name, std::string_view text, float& out) {
    // Decimal digits with an optional point and exponent: strtod alone would take "nan",
    // "inf", hex and leading spaces too.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
        text.find_first_of("0123456789") == std::string_view::npos)
        return NotANumber(name, text, "a number");
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Catches text made of allowed characters in a wrong order: "1-2" stops after the 1, short of
    // the end.
    if (end != copy.c_str() + copy.size() || std::isnan(value)) return NotANumber(name, text, "a number");
    // Also refuses "1e999", which strtod turns into infinity.
    if (!(value >= 0.0 && value <= 1.0)) return std::string(name) + " must be from 0 to 1";
    out = static_cast<float>(value);
    return {};
}
