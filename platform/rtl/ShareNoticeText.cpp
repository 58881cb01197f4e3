/*
 * Builds the Italian text of a ShareNotice for the user. ShareNoticeText picks one of two builders
 * by the notice's kind, and both end with shell commands from ShareCommands, where paths pass
 * through Quoted.
 */
#include "platform/rtl/ShareNoticeText.h"

namespace rtl {

namespace {

// A name for the shell, between single quotes.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    // Each single quote closes the quoting, adds an escaped quote and reopens it: a'b becomes
    // 'a'\''b'.
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// This kind carries no group, so the commands show the placeholder "<gruppo>" for the
// administrator to fill in.
std::string UnsharedFolderText(const ShareNotice& notice) {
    return "Attenzione: la cartella \"" + notice.folder +
           "\" non è predisposta per essere condivisa tra più utenti. Vi possono scrivere anche altri "
           "utenti, ma un file che Dorneval vi creasse non apparterrebbe al gruppo della cartella e "
           "nessuno potrebbe più modificarlo: Dorneval non vi crea alcun file e non salva quanto "
           "richiesto.\n\n"
           "Per predisporre la cartella dei dati, l'amministratore del sistema inserisca in un gruppo "
           "gli utenti che la usano ed esegua, indicando quel gruppo:\n" +
           ShareCommands("<gruppo>", notice.dataFolder);
}

std::string RefusedFileText(const ShareNotice& notice) {
    // The heading and the rule's reason are shared by every mend that gets a text.
    const std::string text = "Attenzione: Dorneval non può usare il file \"" + notice.file +
                             "\" nella cartella condivisa dei dati.\n" + notice.refusal.reason + "\n\n";
    switch (notice.refusal.mend) {
    case Mend::None:
        // A refusal no command mends yields an empty text, dropping the heading built above.
        return {};
    case Mend::ShareRecipe:
        // A file of another account, or root's, is changed by root alone.
        return text +
               "Il file non è un file della condivisione, come un file copiato nella cartella da un altro "
               "posto: non appartiene al gruppo della cartella o quel gruppo non può leggerlo e "
               "scriverlo. " +
               (notice.owner.empty()
                    ? std::string()
                    : "Il file appartiene all'utente \"" + notice.owner +
                          "\", non a chi usa Dorneval: soltanto l'amministratore del sistema (root) può "
                          "renderlo un file della condivisione. ") +
               "Perché tutti gli utenti che la condividono possano usare i suoi file, l'amministratore del "
               "sistema" +
               (notice.owner.empty() ? "" : " (root)") + " esegua:\n" +
               ShareCommands(notice.group, notice.dataFolder);
    // The command removes the sticky bit from the file's folder only, not from the whole data
    // folder.
    case Mend::RemoveSticky:
        return text + "La cartella \"" + notice.folder +
               "\" ha il bit sticky: vi può sostituire o eliminare un file soltanto chi lo possiede, e gli "
               "altri utenti della condivisione non possono salvarlo. Una cartella condivisa non deve avere "
               "il bit sticky; l'amministratore del sistema lo tolga eseguendo:\nchmod -t " +
               Quoted(notice.folder);
    }
    // Reached only for a Mend value outside the listed cases; the text is then empty.
    return {};
}

} // namespace

std::string ShareNoticeText(const ShareNotice& notice) {
    switch (notice.kind) {
    case ShareNotice::Kind::UnsharedFolder:
        return UnsharedFolderText(notice);
    case ShareNotice::Kind::RefusedFile:
        return RefusedFileText(notice);
    }
    // Reached only for a Kind value outside the listed cases; the text is then empty.
    return {};
}

// The group goes in as given and only the folder is quoted. The find line sets set-group-id and
// clears sticky on every directory, so new files take the folder's group.
std::string ShareCommands(const std::string& group, const std::string& folder) {
    return "chgrp -R " + group + " " + Quoted(folder) + "\nchmod -R g+rwX,o-w " + Quoted(folder) + "\nfind " +
           Quoted(folder) + " -type d -exec chmod g+s,-t {} +";
}

} // namespace rtl
