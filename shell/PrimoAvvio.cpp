#include "shell/PrimoAvvio.h"

#include "platform/rtl/Errors.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ShareNoticeText.h"
#include "shell/Crypt.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

const std::string kRifiuto = "Dorneval non viene avviato: ";

// The folder without its trailing "/", as a command names it.
std::string SenzaBarra(std::string cartella) {
    if (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
    return cartella;
}

// Why the default folder `cartella` cannot be made; empty when it is there
// or has been made. Anything in its place is left to the check of the
// folder's existence.
std::string CreaPredefinita(const std::string& cartella) {
    struct stat st {};
    if (::lstat(SenzaBarra(cartella).c_str(), &st) == 0) return {};
    // The user's own: its files are the user's alone until the folder is
    // set up for sharing.
    if (::mkdir(SenzaBarra(cartella).c_str(), 0700) == 0 || errno == EEXIST) return {};
    return kRifiuto + "la cartella dei dati \"" + cartella + "\" non esiste e non può essere creata.\n" +
           rtl::ErrnoText(errno);
}

} // namespace

std::string PrimoAvvio(const rtl::DataFolderChoice& dati) {
    if (dati.origin == rtl::DataFolderOrigin::Default)
        if (std::string motivo = CreaPredefinita(dati.folder); !motivo.empty()) return motivo;
    const std::string cartella = rtl::DataFolder();
    int err = 0;
    if (rtl::HoldsData(cartella, &err)) return {};
    if (err != 0)
        return kRifiuto + "la cartella dei dati \"" + cartella + "\" non può essere letta.\n" +
               rtl::ErrnoText(err);
    // Whether the file layer refused the store because the folder is not
    // set up for sharing: it tells so through the notice.
    bool nonPredisposta = false;
    rtl::SetShareNotice([&](const rtl::ShareNotice& notice) {
        if (notice.kind == rtl::ShareNotice::Kind::UnsharedFolder) nonPredisposta = true;
    });
    std::string motivo;
    try {
        // Placed only where no name is: a store that another workstation
        // placed since the folder was listed (its user may have changed the
        // password already) is the folder's, and the login takes it.
        rtl::WriteNewFile(cartella + "unins000.dll",
                          "[Accesso]\r\nValore=" + EncodePassword(kPasswordPrimoAccesso) + "\r\n");
    } catch (const rtl::FileError& e) {
        motivo = kRifiuto + "nella cartella dei dati \"" + cartella +
                 "\" non può essere creato il file delle password \"unins000.dll\", con la password del "
                 "primo accesso.\n" +
                 e.what();
    }
    rtl::SetShareNotice({});
    if (nonPredisposta)
        motivo += "\n\nPer predisporre la cartella alla condivisione, l'amministratore del sistema "
                  "inserisca in un gruppo gli utenti che la usano ed esegua, "
                  "indicando quel gruppo:\n" +
                  rtl::ShareCommands("<gruppo>", SenzaBarra(cartella));
    return motivo;
}
