#pragma once
// The planner's messages for a file it cannot read, write or lock, as a
// user reads them: each names the file and the cause.
#include <string>
#include <string_view>

#include "tests/support/FileMessages.h"

namespace pt {

// The advice of a refused access, for a reading and for a writing.
inline constexpr std::string_view kPrivilegiLettura =
    "Accertarsi di possedere i privilegi di lettura sul file.";
inline constexpr std::string_view kPrivilegiScrittura =
    "Accertarsi di possedere i privilegi di scrittura sul file.";

inline std::string NonAccessibile(const std::string& file, std::string_view causa,
                                  std::string_view rimedio = {}) {
    return ts::Fallito("Attenzione: il sistema non permette di accedere alle prenotazioni del veicolo.", file,
                       causa, rimedio);
}
inline std::string NonSalvate(const std::string& file, std::string_view causa,
                              std::string_view rimedio = {}) {
    return ts::Fallito("Attenzione: le prenotazioni non sono state salvate.", file, causa, rimedio);
}
// Held by another workstation.
inline std::string InUso(const std::string& file) {
    return ts::InUso(file);
}

} // namespace pt
