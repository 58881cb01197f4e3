// What a window says of a failure of a file: the sentence of its message
// stays, the file and the cause follow, and the advice stays only where the
// cause leaves it true; any other cause brings its own remedy in its place.
#include "common/Archive.h"
#include "common/ExportWindow.h"
#include "platform/rtl/DataFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// The path lies under "/srv/dati/", the folder that CartellaDati sets as the data folder, so the
// messages treat it as one of the data folder's own files.
const std::string kFile = "/srv/dati/Parco_Automezzi.pro";
// The sentence expected to open each kMsgAccessoArchivio message built from a file error; it stays
// first, before the file and the cause.
const std::string kFrase = "Attenzione: il sistema non permette di accedere all'archivio.";
// Expected only when the cause is Denied; the loop below checks that "privilegi" appears exactly
// in that case.
const std::string kPrivilegi =
    "Accertarsi di possedere i privilegi di scrittura nella cartella dei dati del programma.";
// The remedy expected when something other than a proper file sits at a data-folder path: EISDIR,
// NotAFile, TooLarge and SecondName all expect it.
const std::string kAlSuoPosto =
    "Al suo posto deve esserci un file di Dorneval: l'amministratore del sistema rimuova ciò che vi si "
    "trova e, se occorre, ripristini il file da una copia di sicurezza della cartella dei dati.";

// rtl::Fail reports by throwing, so the error is caught and returned as a value for the case
// table, with its cause taken from the errno given.
rtl::FileError Errore(int err) {
    try {
        rtl::Fail("Impossibile aprire l'archivio", kFile, err);
    } catch (const rtl::FileError& e) {
        return e;
    }
}

// Builds an error that has no errno behind it: the reason text becomes the cause line, and the
// Cause value is given directly.
rtl::FileError Errore(const std::string& reason, rtl::Cause cause) {
    try {
        rtl::Fail("Impossibile aprire l'archivio", kFile, reason, cause);
    } catch (const rtl::FileError& e) {
        return e;
    }
}

// The data folder of the file, for the test.
struct CartellaDati {
    // The data folder must be set while messages are built, because whether kAlSuoPosto is offered
    // depends on the file being inside it.
    CartellaDati() { rtl::SetDataFolderForTesting("/srv/dati/"); }
    // Runs at scope end, so later tests see the default data folder again.
    ~CartellaDati() { rtl::ResetDataFolder(); }
};

// Builds the expected layout: sentence, "\n\r\n\r", File: "path", "\n", cause, then "\n\r\n\r" and
// the remedy only if there is one. For example, Atteso("Il file è in uso.", "Riprovare tra qualche
// istante.") ends with "...pro\"\nIl file è in uso.\n\r\n\rRiprovare tra qualche istante.", while
// an empty remedy ends the text at the cause.
std::string Atteso(const std::string& causa, const std::string& rimedio) {
    std::string text = kFrase + "\n\r\n\rFile: \"" + kFile + "\"\n" + causa;
    if (!rimedio.empty()) text += "\n\r\n\r" + rimedio;
    return text;
}

} // namespace

TEST(MessaggioAccesso, EachCauseNamesTheFileAndGivesItsRemedy) {
    const CartellaDati cartella;
    // Each case pairs an error with its expected cause line and remedy; an empty remedy means the
    // message ends at the cause.
    const struct {
        const char* what;
        rtl::FileError error;
        std::string causa, rimedio;
    } cases[] = {
        {"full disk", Errore(ENOSPC), "Il disco è pieno.", "Liberare spazio sul disco, poi riprovare."},
        {"read-only", Errore(EROFS), "Il disco o la cartella condivisa è di sola lettura.",
         "Per salvare, l'amministratore del sistema deve rendere scrivibile il disco o la cartella "
         "condivisa."},
        {"quota", Errore(EDQUOT), "Lo spazio su disco concesso all'utente è esaurito.",
         "Liberare spazio eliminando i file non più necessari, o chiedere all'amministratore del sistema di "
         "ampliare lo spazio concesso."},
        {"denied: the advice stays", Errore(EACCES), "Accesso negato.", kPrivilegi},
        {"missing: no advice", Errore(ENOENT), "Il file o la cartella non esiste.", ""},
        {"a folder", Errore(EISDIR), "È una cartella, non un file.", kAlSuoPosto},
        {"unreachable share", Errore(ESTALE), "La cartella condivisa in rete non è raggiungibile.",
         "Verificare il collegamento con la cartella condivisa in rete, poi riprovare."},
        {"in use", Errore(EBUSY), "Il file è in uso.", "Riprovare tra qualche istante."},
        {"another cause: no advice", Errore(EIO), "Errore del disco durante la lettura o la scrittura.", ""},
        {"past the size limit", Errore(EFBIG), "Il file è troppo grande.", ""},
        {"a FIFO", Errore("Non è un file.", rtl::Cause::NotAFile), "Non è un file.", kAlSuoPosto},
        {"over its bound", Errore("Troppo grande.", rtl::Cause::TooLarge), "Troppo grande.", kAlSuoPosto},
        {"a link", Errore("Un collegamento.", rtl::Cause::Link), "Un collegamento.",
         "L'amministratore del sistema rimuova il collegamento e, se occorre, ripristini al suo posto il "
         "file "
         "o la cartella da una copia di sicurezza della cartella dei dati."},
        {"a second name", Errore("Due nomi.", rtl::Cause::SecondName), "Due nomi.", kAlSuoPosto},
        {"not of the share", Errore("Di un altro gruppo.", rtl::Cause::NotOfTheShare), "Di un altro gruppo.",
         "Perché tutti gli utenti della cartella condivisa possano usarlo, l'amministratore del sistema o il "
         "proprietario del file gli dia il gruppo della cartella e i permessi di lettura e scrittura per "
         "quel "
         "gruppo."},
        {"sticky", Errore("Di un altro utente.", rtl::Cause::Sticky), "Di un altro utente.",
         "L'amministratore del sistema tolga il bit sticky dalla cartella (chmod -t)."},
        {"unshared", Errore("Non predisposta.", rtl::Cause::Unshared), "Non predisposta.",
         "L'amministratore del sistema predisponga la cartella per la condivisione tra più utenti."},
    };
    // Each message must match exactly, never suggest reinstalling, and mention privileges only for
    // Denied.
    for (const auto& c : cases) {
        const std::string text = common::MessaggioAccesso(c.error, common::kMsgAccessoArchivio);
        EXPECT_EQ(text, Atteso(c.causa, c.rimedio)) << c.what;
        EXPECT_EQ(text.find("reinstallare"), std::string::npos) << c.what;
        EXPECT_EQ(text.find("privilegi") != std::string::npos, c.error.Cause() == rtl::Cause::Denied)
            << c.what;
    }
}

// A file that another workstation keeps locked is said to be in use, named;
// a failure of no file keeps the whole message.
TEST(MessaggioAccesso, AFileInUseIsNamedAndAFailureOfNoFileKeepsTheMessage) {
    // A busy file gets its own one-sentence form that names the file, with no cause line and only
    // the retry advice.
    EXPECT_EQ(common::MessaggioAccesso(rtl::FileBusy("occupato", kFile), common::kMsgAccessoArchivio),
              "Attenzione: il file \"" + kFile +
                  "\" è in uso da un'altra postazione di lavoro.\n\r\n\rRiprovare tra qualche istante.");
    // An error tied to no file leaves the message text exactly as given.
    EXPECT_EQ(common::MessaggioAccesso(common::AccessoArchivio("numero di scheda non valido"),
                                       common::kMsgAccessoArchivio),
              std::string(common::kMsgAccessoArchivio));
}

// A message keeps its own advice for the causes it names, and a text of one
// line is its own cause.
TEST(MessaggioAccesso, AMessageKeepsItsAdviceForTheCausesItNames) {
    const std::string esporta = "Attenzione: il sistema non permette di esportare i dati.";
    const std::string aperto = "Accertarsi che il file di Excel non sia già aperto.";
    // Denied and InUse are listed as causes whose advice the export message keeps, so EACCES keeps
    // the Excel advice instead of kPrivilegi.
    const auto messaggio = [](const rtl::FileError& e) {
        return common::MessaggioAccesso(e, common::kMsgEsportazioneFallita,
                                        {rtl::Cause::Denied, rtl::Cause::InUse});
    };
    EXPECT_EQ(messaggio(Errore(EACCES)),
              esporta + "\n\r\n\rFile: \"" + kFile + "\"\nAccesso negato.\n\r\n\r" + aperto);
    // ENOSPC is not listed, so the standard disk-full remedy replaces the message's own advice.
    EXPECT_EQ(messaggio(Errore(ENOSPC)),
              esporta + "\n\r\n\rFile: \"" + kFile +
                  "\"\nIl disco è pieno.\n\r\n\rLiberare spazio sul disco, poi riprovare.");
    // A one-line reason with no cause set becomes the cause line itself, and no remedy follows.
    EXPECT_EQ(messaggio(rtl::FileError("L'archivio è stato sostituito", kFile)),
              esporta + "\n\r\n\rFile: \"" + kFile + "\"\nL'archivio è stato sostituito");
}

// What belongs in the place of a file is said of the data folder's own
// files: a file the user chose elsewhere (a FIFO to attach) is named with
// its cause alone.
TEST(MessaggioAccesso, AFileElsewhereIsToldNothingOfWhatBelongsInItsPlace) {
    const CartellaDati cartella;
    // This path is outside "/srv/dati/", so it is not one of the data folder's files.
    const std::string altrove = "/home/rossi/documento.pdf";
    // Inside the data folder these causes would bring kAlSuoPosto or the link remedy; here they
    // must bring none.
    for (const rtl::Cause causa :
         {rtl::Cause::NotAFile, rtl::Cause::TooLarge, rtl::Cause::Link, rtl::Cause::SecondName}) {
        // The reason has two lines; only the second, "Non va.", is expected as the cause, while
        // the first line naming the file is dropped.
        const std::string text = common::MessaggioAccesso(
            rtl::FileError("Impossibile leggere il file \"" + altrove + "\".\nNon va.", altrove, causa),
            common::kMsgAccessoArchivio);
        // The cause is printed as a number so a failure shows which case broke.
        EXPECT_EQ(text, kFrase + "\n\r\n\rFile: \"" + altrove + "\"\nNon va.") << int(causa);
    }
    // Its other causes keep their remedy.
    EXPECT_EQ(
        common::MessaggioAccesso(rtl::FileError("Impossibile leggere il file \"" + altrove + "\".\nPieno.",
                                                altrove, rtl::Cause::DiskFull),
                                 common::kMsgAccessoArchivio),
        kFrase + "\n\r\n\rFile: \"" + altrove +
            "\"\nPieno.\n\r\n\rLiberare spazio sul disco, poi riprovare.");
}
