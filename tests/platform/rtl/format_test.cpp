/*
 * Tests the rtl routines that read and write decimals with a comma, integers and day/month/year
 * dates. The first three tests run under the process's own locale. The ForeignEnvironment fixture
 * sets TZ, LANG and LC_ALL in SetUp, and possibly LOCPATH, then loads the locale and time zone.
 * TearDown restores those variables and puts the C library back on the "C" locale.
 */
#include "platform/rtl/Date.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

using namespace rtl;

// The accepted forms are surrounding blanks (tabs and line ends too), an optional sign, a comma as
// decimal point and an exponent; a point is refused.
TEST(Numbers, ParseDecimalWithComma) {
    const struct {
        const char* text;
        double value;
    } good[] = {
        {"12", 12},      {"12,5", 12.5}, {",5", 0.5},      {" -3 ", -3},
        {"+2,25", 2.25}, {"0,1", 0.1},   {"1,005", 1.005}, {"1,5E3", 1500},
        {"2e-2", 0.02},  {"007", 7},     {"12,", 12},      {"\t4,75\r\n", 4.75},
    };
    for (const auto& c : good) {
        const auto v = ParseDecimal(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        // Doubles are compared exactly, so "1,005" must give the very double the literal 1.005
        // gives.
        EXPECT_EQ(*v, c.value) << c.text; // the nearest double, exactly
    }
    for (const char* bad :
         {"", " ", ",", "1,2,3", "1,,5", "1.5", "1 000", "abc", "12a", "1e", "+", "-", "--1", "1,5E", "e5"})
        EXPECT_FALSE(ParseDecimal(bad).has_value()) << bad;
}

TEST(Numbers, ParseInteger) {
    EXPECT_EQ(ParseInteger("42"), 42);
    EXPECT_EQ(ParseInteger(" 7 "), 7);
    EXPECT_EQ(ParseInteger("-3"), -3);
    EXPECT_EQ(ParseInteger("+5"), 5);
    EXPECT_EQ(ParseInteger("007"), 7);
    // "99999999999999999999" is above 2^64, so this checks that overflow is refused rather than
    // wrapped.
    for (const char* bad : {"", "-", "1,5", "12a", "1 2", "99999999999999999999", "0x10"})
        EXPECT_FALSE(ParseInteger(bad).has_value()) << bad;
}

// 0.1 + 0.2 is 0.30000000000000004 yet must print "0,3", and 123456789012345678 prints with 15
// significant digits. So output keeps at most 15 digits, and 1e14 is still written in full.
TEST(Numbers, FormatGeneralDropsTrailingZeros) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {12.5, "12,5"},
        {12, "12"},
        {0.005, "0,005"},
        {1234.57, "1234,57"},
        {-2.25, "-2,25"},
        {0.1 + 0.2, "0,3"},
        {0, "0"},
        {1.5e20, "1,5E20"},
        {1e-5, "1E-5"},
        {0.0001, "0,0001"},
        {123456789012345678.0, "1,23456789012346E17"},
        {100000000000000.0, "100000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.x), c.text) << c.x;
}

namespace {

// Switches the process to a German locale (decimal comma in the C library, a
// different date order) and a far time zone, and back again.
class ForeignEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        SaveEnv("TZ", oldTz_);
        SaveEnv("LC_ALL", oldLcAll_);
        SaveEnv("LANG", oldLang_);
        SaveEnv("LOCPATH", oldLocPath_);
        setenv("TZ", "Pacific/Kiritimati", 1);
        setenv("LANG", "de_DE.UTF-8", 1);
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        // An empty name makes setlocale read LC_ALL from the environment; it returns null when
        // that locale is not installed.
        localeSet_ = std::setlocale(LC_ALL, "") != nullptr;
        if (!localeSet_) {
            // Not installed on this machine: build it in a private folder.
            locDir_ = std::filesystem::temp_directory_path() / ("rtl-locale-" + std::to_string(getpid()));
            std::filesystem::create_directories(locDir_);
            // localedef compiles de_DE into locDir_, and LOCPATH then points the C library at that
            // folder.
            const std::string cmd =
                "localedef -i de_DE -f UTF-8 '" + (locDir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0) {
                setenv("LOCPATH", locDir_.c_str(), 1);
                localeSet_ = std::setlocale(LC_ALL, "") != nullptr;
            }
        }
        // tzset rereads TZ so that local-time functions use the new zone.
        tzset();
    }
    void TearDown() override {
        RestoreEnv("TZ", oldTz_);
        RestoreEnv("LC_ALL", oldLcAll_);
        RestoreEnv("LANG", oldLang_);
        RestoreEnv("LOCPATH", oldLocPath_);
        std::setlocale(LC_ALL, "C");
        tzset();
        // locDir_ is set only when SetUp had to build the locale.
        if (!locDir_.empty()) std::filesystem::remove_all(locDir_);
    }
    bool localeSet_ = false;

private:
    static void SaveEnv(const char* name, std::optional<std::string>& slot) {
        // An unset variable leaves the slot empty, so RestoreEnv unsets it instead of setting it
        // to "".
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void RestoreEnv(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> oldTz_, oldLcAll_, oldLang_, oldLocPath_;
    std::filesystem::path locDir_;
};

} // namespace

TEST_F(ForeignEnvironment, NumbersAndDatesIgnoreLocaleAndTimeZone) {
    if (!localeSet_) GTEST_SKIP() << "no German locale can be set up here";
    // The C library now writes 1234,5 and reads "1,5" as 1.5: our routines
    // must keep answering exactly as under the plain C locale.
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    EXPECT_EQ(FormatGeneral(0.25), "0,25");
    EXPECT_EQ(ParseDecimal("1,5"), 1.5);
    EXPECT_FALSE(ParseDecimal("1.5").has_value());
    // German thousands grouping is refused.
    EXPECT_EQ(ParseInteger("1.000"), std::nullopt);
    const auto d = ParseDate("29/02/2000");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(FormatDate(*d), "29/02/2000");
    // Comparing serials shows the parsed date is the very day built from year, month and day.
    EXPECT_EQ(d->Serial(), Date::FromYmd(2000, 2, 29)->Serial());
    EXPECT_FALSE(IsValidDate("2000-02-29"));
    EXPECT_FALSE(IsValidDate("29.02.2000"));
}
