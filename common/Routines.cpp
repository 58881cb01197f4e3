/*
 * Text and number helpers: UTF-8 left and middle cuts, decimal rounding, digit and date checks,
 * and amounts written with a comma and at least two decimals.
 */
#include "common/Routines.h"

#include <cmath>

#include "platform/rtl/Date.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace common {

std::string TroncaTesto(std::string_view text, std::uint16_t n) {
    return rtl::Utf8Left(text, n);
}

std::string Mezzo(std::string_view text, std::uint16_t p, std::uint16_t n) {
    // `p` is 1-based; 0 is treated as 1.
    if (p == 0) p = 1;
    return rtl::Utf8Mid(text, std::size_t(p) - 1, n);
}

double Arrotonda(double x, int n) {
    // long double is the x87 80-bit extended type on this platform.
    long double scale = 1.0L;
    for (int i = 0; i < n; ++i)
        scale *= 10.0L;
    // Adds 0.5 and truncates. For 1.25 with n = 1: 12.5 + 0.5 = 13, giving 1.3. For -1.25: -12.5 +
    // 0.5 = -12, giving -1.2.
    const long double shifted = static_cast<long double>(x) * scale + 0.5L;
    return static_cast<double>(std::trunc(shifted) / scale);
}

bool SoloCifre(std::string_view text) {
    // Empty text returns true.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool DataValida(std::string_view text) {
    return rtl::IsValidDate(text);
}

std::string FormattaImporto(double x, int decimals) {
    std::string s = rtl::FormatGeneral(Arrotonda(x, decimals));
    const std::size_t comma = s.find(',');
    // Pads only up to two decimals: "5" becomes "5,00" and "5,5" becomes "5,50". Longer decimal
    // parts are kept as formatted.
    if (comma == std::string::npos)
        s += ",00";
    else if (s.size() - comma == 2)
        s += '0';
    return s;
}

namespace {
std::string Normalizza(std::string_view text, int decimals, std::string_view whenEmpty) {
    const std::string t = rtl::Trim(text);
    if (t.empty()) return std::string(whenEmpty);
    const auto value = rtl::ParseDecimal(t);
    // Unparseable or non-finite input gives "0,00" whatever the decimal count.
    if (!value || !std::isfinite(*value)) return "0,00";
    return FormattaImporto(*value, decimals);
}
} // namespace

std::string NormalizzaImporto2(std::string_view text) {
    return Normalizza(text, 2, "0,00");
}
// Blank input gives an empty string here, where NormalizzaImporto2 gives "0,00".
std::string NormalizzaImporto4(std::string_view text) {
    return Normalizza(text, 4, "");
}

} // namespace common
