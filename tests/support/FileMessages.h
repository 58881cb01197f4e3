#pragma once
// What the windows say of a file they cannot use, as a user reads it: the
// window's sentence, the file and the cause, and what mends it.
#include <string>
#include <string_view>

namespace ts {

// The message of a failure of `file`: `frase` says what failed, `causa` is
// the reason that the file layer gives, `rimedio` the advice (none: the
// message ends with the cause).
inline std::string Fallito(std::string_view frase, const std::string& file, std::string_view causa,
                           std::string_view rimedio = {}) {
    std::string text = std::string(frase) + "\n\r\n\rFile: \"" + file + "\"\n" + std::string(causa);
    if (!rimedio.empty()) text += "\n\r\n\r" + std::string(rimedio);
    return text;
}

// The message of a file that another workstation keeps locked.
inline std::string InUso(const std::string& file) {
    return "Attenzione: il file \"" + file +
           "\" è in uso da un'altra postazione di lavoro.\n\r\n\rRiprovare tra qualche istante.";
}

// The sentence of a failed archive access, and its advice for a refused one.
inline constexpr std::string_view kAccessoArchivio =
    "Attenzione: il sistema non permette di accedere all'archivio.";
inline constexpr std::string_view kPrivilegi =
    "Accertarsi di possedere i privilegi di scrittura nella cartella dei dati del programma.";

// The sentence of a failed export.
inline constexpr std::string_view kEsportazione = "Attenzione: il sistema non permette di esportare i dati.";

// The causes as the file layer says them.
inline constexpr std::string_view kAccessoNegato = "Accesso negato.";
inline constexpr std::string_view kDiscoPieno = "Il disco è pieno.";
inline constexpr std::string_view kSolaLettura = "Il disco o la cartella condivisa è di sola lettura.";
inline constexpr std::string_view kTroppoGrande = "Il file è troppo grande.";

// The remedies of the causes.
inline constexpr std::string_view kLiberareSpazio = "Liberare spazio sul disco, poi riprovare.";
inline constexpr std::string_view kRendereScrivibile =
    "Per salvare, l'amministratore del sistema deve rendere scrivibile il disco o la cartella condivisa.";
inline constexpr std::string_view kChiedereAccesso =
    "Chiedere all'amministratore del sistema di concedere l'accesso al file.";
inline constexpr std::string_view kAlSuoPosto =
    "Al suo posto deve esserci un file di Dorneval: l'amministratore del sistema rimuova ciò che vi si "
    "trova e, se occorre, ripristini il file da una copia di sicurezza della cartella dei dati.";
inline constexpr std::string_view kRimuovereCollegamento =
    "L'amministratore del sistema rimuova il collegamento e, se occorre, ripristini al suo posto il file o "
    "la cartella da una copia di sicurezza della cartella dei dati.";
inline constexpr std::string_view kPredisporre =
    "L'amministratore del sistema predisponga la cartella per la condivisione tra più utenti.";
inline constexpr std::string_view kFileDellaCondivisione =
    "Perché tutti gli utenti della cartella condivisa possano usarlo, l'amministratore del sistema o il "
    "proprietario del file gli dia il gruppo della cartella e i permessi di lettura e scrittura per quel "
    "gruppo.";

// The message of a failure of `file`, which is no regular file (a folder,
// a FIFO) where a file of the data folder belongs.
inline std::string NonUnFile(std::string_view frase, const std::string& file) {
    return Fallito(frase, file, "Non è un file.", kAlSuoPosto);
}

} // namespace ts
