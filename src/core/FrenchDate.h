#pragma once
// Dates as the interface writes them, in French.

#include <string>
#include <string_view>

namespace tintaro {

// The month and year of an ISO date, the month capitalised as it starts a line (UTF-8):
// "2026-12-15" -> "Décembre 2026". Empty when the text is not YYYY-MM-DD with a month 01..12.
std::string FrenchMonthYear(std::string_view isoDate);

} // namespace tintaro
