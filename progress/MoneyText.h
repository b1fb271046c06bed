#pragma once
// The number formats of the coin and cash texts: "{0}"-style placeholders, grouped
// thousands ("12,345") and two decimals ("3.50"). The game writes its amounts the English
// way whatever the device's language, so the formats never depend on the machine's locale.
#include <initializer_list>
#include <string>
#include <string_view>

namespace MoneyText {

// Replaces "{0}", "{1}", ... with the given texts; a placeholder without an argument stays.
std::string Format(std::string_view fmt, std::initializer_list<std::string_view> args);
// Whole number with comma-grouped thousands: 1234567 -> "1,234,567", -1200 -> "-1,200".
std::string Grouped(long long value);
// Two decimals, halves away from zero: 2.375 -> "2.38" (as far as the float holds it).
std::string TwoDecimals(float value);

} // namespace MoneyText
