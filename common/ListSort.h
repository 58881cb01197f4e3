#pragma once
// The order of sorted lists and the listed records as a list box keeps them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/rtl/BigMemory.h"
#include "platform/ui/ListItems.h"

namespace common {

// A listed record: its line and its 1-based record number in the archive,
// kept with the line so that a recall loads the record the user chose.
struct VoceLista {
    std::string riga;
    std::uint32_t numero = 0;
};

// Listed records as a list box keeps them: the lines (kept in one buffer,
// or made when asked for), in the order of the list, and beside them the
// record number of each line.
struct VociLista {
    ui::ListItems righe;
    rtl::BigVector<std::uint32_t> numeri;

    std::size_t size() const { return righe.size(); }
    void clear() {
        righe.clear();
        numeri.clear();
    }
};

// Sorts the entries in list order: byte by byte, a-z read as A-Z, every
// byte then by its code; a line that begins another comes first. Equal lines
// keep the file order.
void OrdinaVoci(std::vector<VoceLista>& voci);
void OrdinaVoci(VociLista& voci);

// The list order of the kept texts of `testi`, equal texts in their order: element k is the index of the text
// that comes k-th.
rtl::BigVector<std::uint32_t> OrdineInLista(const ui::ListItems& testi);
// The same over the texts of several lists taken one after the other.
rtl::BigVector<std::uint32_t> OrdineInLista(std::span<const ui::ListItems> parti);

// For tests: lists of `righe` lines or more (0: the program's own size) are
// sorted by several threads.
void SogliaOrdinaInParalleloPerTest(std::size_t righe);

} // namespace common
