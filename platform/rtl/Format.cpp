/*
 * Converts between numbers and text with the fixed comma separator, never the locale. ParseDecimal
 * checks the text by hand and rewrites it into the dot form that std::from_chars reads.
 * ParseInteger checks every character before handing the text to from_chars. FormatGeneral
 * rewrites to_chars output into the comma and "E" form.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Text.h"

#include <charconv>
#include <system_error>

namespace rtl {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A minus sign in front of a number whose digits are all zero is dropped:
// -0,001 shown with two decimals is "0,00".
void DropNegativeZero(std::string& s) {
    if (s.empty() || s[0] != '-') return;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // Exponent digits do not count, so only the mantissa decides whether the number is zero.
        if (s[i] == 'e' || s[i] == 'E') break;
        if (IsDigit(s[i]) && s[i] != '0') return;
    }
    s.erase(0, 1);
}

} // namespace

std::optional<double> ParseDecimal(std::string_view text) {
    const std::string_view s = TrimView(text);
    std::string canon; // the same number in the form from_chars reads
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') canon += '-';
        ++i;
    }
    std::size_t digits = 0;
    // Integer and fraction digits share one count, so ",5" passes and a lone "," does not.
    while (i < s.size() && IsDigit(s[i]))
        canon += s[i++], ++digits;
    if (i < s.size() && s[i] == FormatSettings::DecimalSeparator) {
        canon += '.';
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            canon += s[i++], ++digits;
    }
    // Runs before the exponent, so "E5" or "-E5" is refused for lack of mantissa digits.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        canon += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) canon += s[i++];
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            canon += s[i++], ++expDigits;
        // "1,5E" with no exponent digits is refused rather than read as 1,5.
        if (expDigits == 0) return std::nullopt;
    }
    // Leftover text, such as the second "," of "1,2,3" or the "." of "1.5", refuses the whole
    // input.
    if (i != s.size()) return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(canon.data(), canon.data() + canon.size(), value, std::chars_format::general);
    // A value out of the double range, such as "1E400", comes back as an error code and gives
    // nothing.
    if (ec != std::errc() || end != canon.data() + canon.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    std::string_view s = TrimView(text);
    // Integer from_chars accepts "-" but not "+", so "+" is dropped here.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || (s[0] == '-' && s.size() == 1)) return std::nullopt;
    for (std::size_t i = s[0] == '-' ? 1 : 0; i < s.size(); ++i)
        if (!IsDigit(s[i])) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::string FormatGeneral(double x) {
    char raw[64];
    const auto [end, ec] = std::to_chars(raw, raw + sizeof raw, x, std::chars_format::general, 15);
    // For 1,5e20 to_chars gives "1.5e+20", which the loop below turns into "1,5E20".
    if (ec != std::errc()) return "?";
    std::string out;
    for (const char* p = raw; p != end; ++p) {
        if (*p == '.') {
            out += FormatSettings::DecimalSeparator;
        } else if (*p == 'e') {
            // "e+20" becomes "E20", "e-05" becomes "E-5".
            out += 'E';
            ++p;
            if (*p == '-') out += '-';
            ++p;
            // Stopping one short of the end keeps the last digit, so an exponent of all zeros
            // still shows one "0".
            while (p + 1 != end && *p == '0')
                ++p;
            out.append(p, static_cast<std::size_t>(end - p));
            break;
        } else {
            out += *p;
        }
    }
    // to_chars writes negative zero as "-0", and this turns it into "0".
    DropNegativeZero(out);
    return out;
}

} // namespace rtl
