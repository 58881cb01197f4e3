#include "shell/Posto.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Sharing.h"

namespace {

const std::string kDoveInstallare =
    "Installare il programma in una cartella in cui possa scrivere solo il suo proprietario "
    "(./run.sh lo installa in ~/.local/share/dorneval) e indicare la cartella dei dati, anche se "
    "condivisa, in DORNEVAL_HOME.";

} // namespace

std::string MotivoRifiutoAvvio(const std::string& programma, const std::string& cartellaDatiIndicata) {
    const std::string esposto = rtl::WritableByOthersOnTheWay(programma);
    if (!esposto.empty()) {
        const std::string dove =
            esposto == programma
                ? "il file del programma \"" + programma + "\" può essere modificato anche da altri utenti"
                : "il programma \"" + programma + "\" si trova nella cartella \"" + esposto +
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
