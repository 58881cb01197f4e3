/*
 * Implements find-next over the lines of a list and the multi-criteria record match. Both
 * TrovaSuccessiva overloads wrap their lines in an adapter that offers size() and a line reader,
 * so one template, TrovaIn, serves a span of strings and a list box's items alike. RicercaMultipla
 * keeps its lower-cased criteria and tests a record field by field.
 */
#include "common/ListFind.h"

#include <algorithm>

#include "platform/rtl/Text.h"

namespace common {

namespace {
inline char LowerByte(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Line i of a list, read for one comparison.
struct DaSpan {
    std::span<const std::string> lines;
    std::size_t size() const { return lines.size(); }
    std::string_view operator()(std::size_t i) { return lines[i]; }
};
struct DaItems {
    const ui::ListItems& lines;
    std::string scratch;
    std::size_t size() const { return lines.size(); }
    // The scratch string is reused for every line the items make on demand, so no line is kept.
    std::string_view operator()(std::size_t i) { return lines.Read(i, scratch); }
};

template <class Righe>
int TrovaIn(Righe lines, int selected, std::string_view findText, std::string& remembered) {
    const int count = int(lines.size());
    if (count == 0) return -1;
    if (selected < 0 || selected >= count) selected = 0;
    const std::string needle = rtl::LowerAscii(findText);
    // The two texts are compared lower-cased, so "ABC" typed after "abc" counts as a repeat.
    const bool repeated = needle == remembered;
    remembered = needle;
    // An empty find text matches nothing: no line is read.
    if (needle.empty()) return selected;
    // Each line read lower-cased as it is compared (no copy of the line).
    auto holds = [&](int i) {
        const std::string_view line = lines(std::size_t(i));
        return std::search(line.begin(), line.end(), needle.begin(), needle.end(),
                           [](char a, char b) { return LowerByte(a) == b; }) != line.end();
    };
    int found = -1;
    if (!repeated) {
        if (holds(0)) found = 0;
        for (int i = 1; found < 0 && i < count; ++i)
            if (holds(i)) found = i;
    } else {
        for (int step = 1; found < 0 && step <= count; ++step) {
            const int i = (selected + step) % count;
            if (holds(i)) found = i;
        }
    }
    return found >= 0 ? found : selected;
}
} // namespace

int TrovaSuccessiva(std::span<const std::string> lines, int selected, std::string_view findText,
                    std::string& remembered) {
    return TrovaIn(DaSpan{lines}, selected, findText, remembered);
}

int TrovaSuccessiva(const ui::ListItems& lines, int selected, std::string_view findText,
                    std::string& remembered) {
    return TrovaIn(DaItems{lines, {}}, selected, findText, remembered);
}

RicercaMultipla::RicercaMultipla(std::span<const Criterio> criteri) {
    for (const Criterio& c : criteri)
        if (!rtl::Trim(c.testo).empty()) needles_.push_back({rtl::LowerAscii(c.testo), c.campo});
}

bool RicercaMultipla::Corrisponde(std::span<const std::uint8_t> record) const {
    // The field being compared, reused by each thread that filters.
    thread_local std::string scratch;
    for (const Needle& n : needles_) {
        // The trimmed field decoded and lower-cased.
        scratch.clear();
        rtl::AppendCp1252AsUtf8(scratch, rtl::TrimView(RawText(record, n.campo)));
        for (char& c : scratch)
            c = LowerByte(c);
        // All criteria must match, so the first missing one rejects the record; with no criteria
        // the loop is skipped and every record matches.
        if (scratch.find(n.text) == std::string::npos) return false;
    }
    return true;
}

} // namespace common
