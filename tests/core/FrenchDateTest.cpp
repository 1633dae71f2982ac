/*
 * Checks that a date written year-month-day comes out as a French month name and year, while
 * malformed texts give an empty string. A table of fixed dates covers the twelve months; the
 * build's own release date then goes through the same function.
 */
#include "core/FrenchDate.h"
#include "core/BuildInfo.h"

#include <gtest/gtest.h>

using namespace tintaro;

TEST(FrenchDate, MonthAndYearOfAnIsoDate) {
    const struct {
        const char* date;
        const char* shown;
    } cases[] = {
        {"2026-01-31", "Janvier 2026"},
        {"2026-02-01", "Février 2026"},
        {"2026-03-15", "Mars 2026"},
        {"2026-04-15", "Avril 2026"},
        {"2026-05-15", "Mai 2026"},
        {"2026-06-15", "Juin 2026"},
        {"2026-07-15", "Juillet 2026"},
        {"2026-08-15", "Août 2026"},
        {"2026-09-15", "Septembre 2026"},
        {"2026-10-15", "Octobre 2026"},
        {"2026-11-15", "Novembre 2026"},
        {"1999-12-31", "Décembre 1999"},
        // Not a date of the form the build gives: nothing rather than a wrong month.
        {"2026-00-15", ""},
        {"2026-13-15", ""},
        {"2026-1-15", ""},
        {"26-12-15", ""},
        {"2026/12/15", ""},
        {"2026-12", ""},
        {"", ""},
        {"abcd-ef-gh", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(FrenchMonthYear(c.date), c.shown);
    }
}

TEST(FrenchDate, TheConfiguredReleaseDateHasAMonth) {
    // An empty result stands for an unreadable date, so a badly configured release date fails
    // here.
    EXPECT_FALSE(FrenchMonthYear(build::ReleaseDate).empty());
}
