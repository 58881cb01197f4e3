/*
 * Builds the planner calendar table once, on first use, and derives from each day its month tag,
 * its lower-cased day key and its cell name. IndiceChiave turns a key back into an index through a
 * map that is itself built from the table on its first call.
 */
#include "common/GiorniPlanner.h"

#include <cstdio>
#include <unordered_map>

namespace planner {

namespace {

// February keeps 29 days, so the lengths sum to kGiorniPlanner (366) and 1 March gets index 31 +
// 29 = 60.
constexpr int kLunghezze[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kTag[12] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                  "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
constexpr const char* kNomi[12] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                   "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

std::array<Giorno, kGiorniPlanner> Costruisci() {
    std::array<Giorno, kGiorniPlanner> t{};
    int i = 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= kLunghezze[m - 1]; ++d, ++i)
            t[i] = Giorno{m, d, i};
    return t;
}

std::string DueCifre(int d) {
    char buf[4];
    // "%02d" pads to two digits, so day 7 gives "07"; the buffer holds up to three digits and the
    // terminator.
    std::snprintf(buf, sizeof buf, "%02d", d);
    return buf;
}

} // namespace

const std::array<Giorno, kGiorniPlanner>& Giorni() {
    static const std::array<Giorno, kGiorniPlanner> table = Costruisci();
    return table;
}

std::string TagMese(int m) {
    return m >= 1 && m <= 12 ? kTag[m - 1] : "";
}

std::string NomeMese(int m) {
    return m >= 1 && m <= 12 ? kNomi[m - 1] : "";
}

std::string ChiaveGiorno(const Giorno& g) {
    std::string tag = TagMese(g.month);
    // Only the first letter is lowered, "Gen" to "gen", so the key reads "gen_01" while NomeCella
    // keeps "Gen".
    if (!tag.empty()) tag[0] = static_cast<char>(tag[0] - 'A' + 'a');
    return tag + "_" + DueCifre(g.day);
}

std::optional<int> IndiceChiave(std::string_view key) {
    static const std::unordered_map<std::string, int> byKey = [] {
        std::unordered_map<std::string, int> m;
        for (const Giorno& g : Giorni())
            m.emplace(ChiaveGiorno(g), g.index);
        return m;
    }();
    auto it = byKey.find(std::string(key));
    if (it == byKey.end()) return std::nullopt;
    return it->second;
}

std::string NomeCella(std::string_view role, const Giorno& g) {
    return std::string(role) + TagMese(g.month) + "_" + DueCifre(g.day);
}

} // namespace planner
