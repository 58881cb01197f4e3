#include "shell/Posto.h"

#include "platform/rtl/Errors.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Sharing.h"

namespace {

const std::string kDoveInstallare =
    "Installare il programma in una cartella in cui possa scrivere solo il suo proprietario "
    "(./run.sh lo installa in ~/.local/share/dorneval) e indicare la cartella dei dati, anche se "
    "condivisa, in DORNEVAL_HOME.";

} // namespace

std::string MotivoRifiutoAvvio(const std::string& programma, const std::string& cartellaDatiIndicata) {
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
    if (!cartellaDatiIndicata.empty() && !rtl::FolderExists(cartellaDatiIndicata))
        return "Dorneval non viene avviato: la cartella dei dati \"" + cartellaDatiIndicata +
               "\" indicata in DORNEVAL_HOME non esiste o non è raggiungibile.";
    return {};
}
