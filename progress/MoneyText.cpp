/*
 * Builds amount texts in plain strings: Format fills placeholders in one pass, without scanning
 * inserted text again, and the other functions turn numbers into text.
 */
#include "progress/MoneyText.h"

#include <cmath>
#include <cstdio>

namespace MoneyText {

std::string Format(std::string_view fmt, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(fmt.size() + 16);
    size_t i = 0;
    while (i < fmt.size()) {
        if (fmt[i] == '{') {
            const size_t close = fmt.find('}', i + 1);
            // Requires one to three characters between the braces, so "{}" and "{1000}" stay as
            // text and the index cannot exceed 999.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
                bool digits = true;
                size_t index = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    if (fmt[k] < '0' || fmt[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(fmt[k] - '0');
                }
                if (digits && index < args.size()) {
                    out += *(args.begin() + index);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Also reached by a rejected placeholder: only its "{" is copied here, and the scan
        // resumes right behind it.
        out += fmt[i++];
    }
    return out;
}

std::string Grouped(long long value) {
    const bool negative = value < 0;
    // Through unsigned so the lowest value has a magnitude too.
    unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i - lead) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string TwoDecimals(float value) {
    // NaN and the infinities come out as "0.00".
    if (!std::isfinite(value)) value = 0.0f;
    // Rounded in cents first, halves away from zero: printf alone would round 0.125 to even.
    const double cents = std::round(static_cast<double>(value) * 100.0);
    // Even the largest float, with 39 digits before the point, fits in the buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", cents / 100.0);
    std::string s = buf;
    // A small negative such as -0.004 rounds to minus zero cents, so its sign is dropped here.
    return s == "-0.00" ? "0.00" : s;
}

} // namespace MoneyText
