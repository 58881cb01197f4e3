/*
 * Converts calendar dates to and from a day count, and parses and formats dates and times. A Date
 * holds only its serial, where day 0 is 01/01/0001; Year, Month and Day each rebuild the whole
 * triple through YmdOf. ParseDate reads day, separator, month, separator and a four-digit year,
 * then leaves the calendar check to FromYmd.
 */
#include "platform/rtl/Date.h"

#include "platform/rtl/Format.h"

namespace rtl {

namespace {

// Days from 01/01/0001 to the given date, by eras of 400 years (146097 days).
std::int32_t SerialOf(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at a year's end.
    y -= m <= 2;
    // Rounds down for negative years, since integer division truncates toward zero.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Example for 01/01/0001: y becomes 0, era 0, doy (153*10+2)/5 = 306, doe 306, so the serial
    // is 0.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Day 0 of this count is 01/03/0000; 01/01/0001 comes 306 days later.
    return era * 146097 + doe - 306;
}

struct Ymd {
    int y, m, d;
};

Ymd YmdOf(std::int32_t serial) {
    const std::int32_t z = serial + 306;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    // Removes the leap days already passed in the era, giving the year within the era, 0 to 399.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March: 0 is March and 11 is February.
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    const int y = yoe + era * 400 + (m <= 2);
    return {y, m, d};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads between minDigits and maxDigits decimal digits at pos.
std::optional<int> ReadNumber(std::string_view s, std::size_t& pos, int minDigits, int maxDigits) {
    int value = 0, n = 0;
    while (pos < s.size() && IsDigit(s[pos]) && n < maxDigits) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (n < minDigits) return std::nullopt;
    // A longer run of digits fails instead of being split, so "123" is refused as a day.
    if (pos < s.size() && IsDigit(s[pos])) return std::nullopt; // too many digits
    return value;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

// Writes only the last two digits: for 2024 it writes "24".
void AppendTwo(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An invalid month gives 0, so FromYmd rejects every day for it.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::optional<Date> Date::FromYmd(int year, int month, int day) {
    // The bounds keep every year to the four digits that ParseDate and FormatDate handle.
    if (year < 1 || year > 9999) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    return Date(SerialOf(year, month, day));
}

int Date::Year() const {
    return YmdOf(serial_).y;
}
int Date::Month() const {
    return YmdOf(serial_).m;
}
int Date::Day() const {
    return YmdOf(serial_).d;
}

std::optional<Date> ParseDate(std::string_view text) {
    std::size_t pos = 0;
    const auto day = ReadNumber(text, pos, 1, 2);
    if (!day || !Expect(text, pos, FormatSettings::DateSeparator)) return std::nullopt;
    const auto month = ReadNumber(text, pos, 1, 2);
    if (!month || !Expect(text, pos, FormatSettings::DateSeparator)) return std::nullopt;
    const auto year = ReadNumber(text, pos, 4, 4);
    if (!year || pos != text.size()) return std::nullopt;
    return Date::FromYmd(*year, *month, *day);
}

bool IsValidDate(std::string_view text) {
    return ParseDate(text).has_value();
}

std::string FormatDate(Date d) {
    const Ymd v = YmdOf(d.Serial());
    std::string out;
    AppendTwo(out, v.d);
    out += FormatSettings::DateSeparator;
    AppendTwo(out, v.m);
    out += FormatSettings::DateSeparator;
    // The year is written as two pairs: 2024 gives "20" and then "24".
    AppendTwo(out, v.y / 100);
    AppendTwo(out, v.y);
    return out;
}

std::string FormatTime(TimeOfDay t) {
    std::string out;
    AppendTwo(out, t.hour);
    out += FormatSettings::TimeSeparator;
    AppendTwo(out, t.minute);
    return out;
}

std::string FormatLongTime(TimeOfDay t) {
    std::string out = FormatTime(t);
    out += FormatSettings::TimeSeparator;
    AppendTwo(out, t.second);
    return out;
}

} // namespace rtl
