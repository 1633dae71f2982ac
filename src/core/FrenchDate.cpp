/*
 * Turns a ten-character ISO date into a French month name and year, checking the shape before any
 * digit is used.
 */
#include "core/FrenchDate.h"

#include <array>

namespace tintaro {

namespace {
constexpr std::array<const char*, 12> Months = {"Janvier",   "Février", "Mars",     "Avril",
                                                "Mai",       "Juin",    "Juillet",  "Août",
                                                "Septembre", "Octobre", "Novembre", "Décembre"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::string FrenchMonthYear(std::string_view isoDate) {
    if (isoDate.size() != 10 || isoDate[4] != '-' || isoDate[7] != '-')
        return {};
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(isoDate[i]))
            return {};
    const int month = (isoDate[5] - '0') * 10 + (isoDate[6] - '0');
    // Keeps month - 1 inside Months: 12 reads index 11. The day only has to be two digits, since
    // it is not shown.
    if (month < 1 || month > 12)
        return {};
    return std::string(Months[month - 1]) + ' ' + std::string(isoDate.substr(0, 4));
}

} // namespace tintaro
