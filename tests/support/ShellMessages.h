#pragma once
// What the windows say as a user reads it, for the tests that drive the
// whole program on a shared data folder: a card saved, a photo or an
// attachment, the password store that cannot be read or changed.
namespace ts {

inline constexpr const char* kInserita = "La scheda corrente è stata inserita in archivio.";
inline constexpr const char* kModificata =
    "Le modifiche apportate alla scheda corrente sono state salvate in archivio.";
inline constexpr const char* kFotoNonSalvata =
    "Attenzione: non è stato possibile salvare la foto del veicolo.";
inline constexpr const char* kSovrascrivi =
    "Attenzione: nella cartella dei documenti allegati è presente un file con lo "
    "stesso nome.\r\n\r\nSi vuole sovrascrivere il file esistente?";
inline constexpr const char* kLetturaPassword =
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.";
inline constexpr const char* kModificaPassword =
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.";

} // namespace ts
