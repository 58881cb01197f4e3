#pragma once
// The planner's messages for a file it cannot read, write or lock, as a
// user reads them: each names the file.
#include <string>

namespace pt {

inline std::string NonAccessibile(const std::string& file) {
    return "Attenzione: il sistema non permette di accedere alle prenotazioni del veicolo.\n\r\n\r"
           "Accertarsi di possedere i privilegi di lettura sul file \"" +
           file + "\".";
}
inline std::string NonSalvate(const std::string& file) {
    return "Attenzione: le prenotazioni non sono state salvate.\n\r\n\r"
           "Accertarsi di possedere i privilegi di scrittura sul file \"" +
           file + "\" e che il disco non sia pieno.";
}
// Held by another workstation.
inline std::string InUso(const std::string& file) {
    return "Attenzione: il file \"" + file +
           "\" è in uso da un'altra postazione di lavoro.\n\r\n\rRiprovare tra qualche istante.";
}

} // namespace pt
