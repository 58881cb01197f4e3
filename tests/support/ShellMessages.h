#pragma once
// What the windows say as a user reads it, for the tests that drive the
// whole program on a shared data folder: a card saved, a photo or an
// attachment, the password store that cannot be read or changed.
#include <string>

namespace ts {

inline constexpr const char* kInserita = "La scheda corrente è stata inserita in archivio.";
inline constexpr const char* kModificata =
    "Le modifiche apportate alla scheda corrente sono state salvate in archivio.";
inline constexpr const char* kFotoNonSalvata =
    "Attenzione: non è stato possibile salvare la foto del veicolo.";
inline constexpr const char* kSovrascrivi =
    "Attenzione: nella cartella dei documenti allegati è presente un file con lo "
    "stesso nome.\r\n\r\nSi vuole sovrascrivere il file esistente?";
// The sentences of a store that cannot be read or changed: the store and
// the cause follow them (ts::Fallito).
inline constexpr const char* kLetturaPassword =
    "Attenzione: si è verificato un errore durante la procedura di lettura della password.";
inline constexpr const char* kModificaPassword =
    "Attenzione: si è verificato un errore durante la procedura di modifica della password.";
// The advice for a store missing or damaged in the data folder `cartella`.
inline std::string RipristinoStore(const std::string& cartella) {
    return "Ripristinare il file delle password \"unins000.dll\" da una copia di sicurezza della cartella "
           "dei "
           "dati, nella cartella \"" +
           cartella + "\".";
}

} // namespace ts
