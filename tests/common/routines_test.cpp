/*
 * Checks the text and number helpers on fixed inputs. These helpers cut and slice strings by
 * characters rather than bytes and round to a number of decimals. They also test for digits and
 * for valid dates, and normalise amounts written with decimal commas.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Routines.h"

using namespace common;

// Counts are in characters: trailing blanks are kept up to the limit, and a two-byte character
// counts once. Mezzo counts its start from 1, with 0 acting as 1, so a start of 5 on six letters
// gives "EF"; a start past the end gives an empty string.
TEST(Routines, CutsCountCharacters) {
    EXPECT_EQ(TroncaTesto("Fiat", 20), "Fiat");
    EXPECT_EQ(TroncaTesto("Fiat" + std::string(20, ' '), 20), "Fiat" + std::string(16, ' '));
    EXPECT_EQ(TroncaTesto("Fiat", 0), "");
    EXPECT_EQ(TroncaTesto("Citt\xC3\xA0 di", 5), "Citt\xC3\xA0");
    EXPECT_EQ(Mezzo("ABCDEF", 0, 2), "AB");
    EXPECT_EQ(Mezzo("ABCDEF", 5, 10), "EF");
    EXPECT_EQ(Mezzo("ABCDEF", 7, 1), "");
    EXPECT_EQ(Mezzo("\xC3\xA0"
                    "bc",
                    2, 1),
              "b");
}

// Results are compared exactly. Values stored just below a half round down, so 1.005 gives 1.0 at
// two decimals and 2.675 gives 2.67.
TEST(Routines, ArrotondaWorksOnTheBinaryValueInExtendedPrecision) {
    struct Case {
        double x;
        int n;
        double expected;
    } cases[] = {
        {2.5, 0, 3.0},          {2.4, 0, 2.0},          {1.005, 2, 1.0},     {2.345, 2, 2.35},
        {2.675, 2, 2.67},       {12.34565, 4, 12.3456}, {-1.236, 2, -1.23},  {0.005, 2, 0.01},
        {1234.567, 2, 1234.57}, {7.77, -1, 8.0},        {12.345, 4, 12.345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.n);
        EXPECT_EQ(Arrotonda(c.x, c.n), c.expected);
    }
}

// Only the digits 0 to 9 count, and an empty text passes. Dates must be dd/mm/yyyy on a real
// calendar day: 29 February passes in 2024 and 31 February never passes; the ISO form is rejected.
TEST(Routines, SoloCifreAndDataValida) {
    EXPECT_TRUE(SoloCifre(""));
    EXPECT_TRUE(SoloCifre("0123"));
    EXPECT_FALSE(SoloCifre("01 23"));
    EXPECT_FALSE(SoloCifre("01,23"));
    EXPECT_FALSE(SoloCifre("\xD9\xA3")); // an Arabic-Indic digit is no digit here
    EXPECT_TRUE(DataValida("31/12/2024"));
    EXPECT_TRUE(DataValida("29/02/2024"));
    EXPECT_FALSE(DataValida("31/02/2024"));
    EXPECT_FALSE(DataValida(""));
    EXPECT_FALSE(DataValida("2024-12-31"));
}

// Both use a comma for decimals and reject a dot. The two-decimal form turns empty or unreadable
// text into 0,00. The four-decimal form keeps empty or blank input empty, gives 0,00 for
// unreadable text, pads to at least two decimals and rounds to at most four, so 12,34565 becomes
// 12,3456.
TEST(Routines, AmountNormalisation) {
    struct Case {
        const char* in;
        const char* two;
        const char* four;
    } cases[] = {
        {"", "0,00", ""},
        {"   ", "0,00", ""},
        {"12", "12,00", "12,00"},
        {"12,5", "12,50", "12,50"},
        {"12,3", "12,30", "12,30"},
        {"0,005", "0,01", "0,005"},
        {"1234,567", "1234,57", "1234,567"},
        {"12,34565", "12,35", "12,3456"},
        {"12,345", "12,35", "12,345"},
        {"2,675", "2,67", "2,675"},
        {" 7,1 ", "7,10", "7,10"},
        {"abc", "0,00", "0,00"},
        {"1,2,3", "0,00", "0,00"},
        {",", "0,00", "0,00"},
        {"12.5", "0,00", "0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NormalizzaImporto2(c.in), c.two);
        EXPECT_EQ(NormalizzaImporto4(c.in), c.four);
    }
}
