#include "shell/Posto.h"

#include "platform/rtl/Errors.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Sharing.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kDoveInstallare =
    "Installare il pacchetto di Dorneval, oppure tenere il programma in una cartella in cui possa "
    "scrivere solo il suo proprietario; la cartella dei dati, anche se condivisa, si indica in "
    "DORNEVAL_HOME.";

const std::string kComeIndicareDati =
    "L'amministratore del sistema ne faccia un file ordinario di root, che solo root possa modificare, "
    "in una cartella in cui solo root possa scrivere, con il percorso assoluto della cartella dei dati su "
    "una sola riga (le righe che iniziano con # sono commenti); oppure indicare la cartella dei dati in "
    "DORNEVAL_HOME.";

// Where the data folder's name came from, as the message about it says.
std::string Provenienza(const rtl::DataFolderChoice& dati) {
    switch (dati.origin) {
    case rtl::DataFolderOrigin::Named:
        return " indicata in DORNEVAL_HOME";
    case rtl::DataFolderOrigin::MachineRecord:
        return " indicata nel file \"" + dati.record + "\"";
    case rtl::DataFolderOrigin::Default:
        return ", la cartella predefinita,";
    case rtl::DataFolderOrigin::Program:
    case rtl::DataFolderOrigin::None:
        break;
    }
    return ", la cartella del programma,";
}

} // namespace

std::string MotivoRifiutoAvvio(const std::string& programma, const rtl::DataFolderChoice& dati) {
    const rtl::Exposure esposto = rtl::WritableByOthersOnTheWay(programma);
    if (!esposto.place.empty() && esposto.err != 0) {
        // Not known to be exposed, but not known to be safe either: the
        // reason is the system's, which the user can act on.
        const std::string dove = esposto.place == programma
                                     ? "il file del programma \"" + programma + "\""
                                     : "la cartella \"" + esposto.place +
                                           "\", in cui si trova il programma \"" + programma + "\",";
        return "Dorneval non viene avviato: " + dove +
               " non può essere esaminato per accertare che "
               "nessun altro utente possa modificarlo.\n" +
               rtl::ErrnoText(esposto.err) + "\n\n" + kDoveInstallare;
    }
    if (!esposto.place.empty()) {
        const std::string dove =
            esposto.place == programma
                ? "il file del programma \"" + programma + "\" può essere modificato anche da altri utenti"
                : "il programma \"" + programma + "\" si trova nella cartella \"" + esposto.place +
                      "\", in cui possono scrivere anche altri utenti";
        return "Dorneval non viene avviato: " + dove +
               ". Chi vi può scrivere potrebbe sostituire il programma o aggiungervi codice che verrebbe "
               "eseguito con i diritti di chi lo avvia.\n\n" +
               kDoveInstallare;
    }
    if (dati.origin == rtl::DataFolderOrigin::None)
        return "Dorneval non viene avviato: il programma \"" + programma +
               "\" è installato, ma non sa quale sia la sua cartella dei dati: il file \"" + dati.record +
               "\", che la indica, " + dati.problem + "." +
               (dati.err != 0 ? "\n" + rtl::ErrnoText(dati.err) : "") + "\n\n" + kComeIndicareDati;
    // A link of another account on the way would let its owner lead the
    // data elsewhere, now or at any later start.
    if (const std::string link = rtl::LinkOfAnotherAccountOnTheWay(dati.folder, ::geteuid()); !link.empty())
        return "Dorneval non viene avviato: la cartella dei dati \"" + dati.folder + "\"" +
               Provenienza(dati) + " si raggiunge attraverso il collegamento \"" + link +
               "\", che appartiene a un altro utente: chi lo possiede può portare in ogni momento i dati in "
               "un'altra cartella.\n\nIndicare la cartella dei dati con un percorso che non passi per "
               "collegamenti di altri utenti.";
    // The default folder that is missing is made by the first start.
    struct stat st {};
    if (dati.origin == rtl::DataFolderOrigin::Default && dati.folder.starts_with('/') &&
        ::lstat(dati.folder.substr(0, dati.folder.size() - 1).c_str(), &st) != 0 && errno == ENOENT)
        return {};
    // A relative name that could not be counted from the folder the program
    // was started in names nothing: it is not looked up from the home.
    if (!dati.folder.starts_with('/') || !rtl::FolderExists(dati.folder))
        return "Dorneval non viene avviato: la cartella dei dati \"" + dati.folder + "\"" +
               Provenienza(dati) + " non esiste o non è raggiungibile.";
    return {};
}

std::string EntraNellaCartellaPersonale() {
    const std::string casa = rtl::HomeFolder();
    if (::chdir(casa.c_str()) == 0) return casa;
    return ::chdir("/") == 0 ? "/" : std::string();
}
