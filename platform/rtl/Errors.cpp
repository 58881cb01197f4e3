/*
 * Turns an errno value into the two things a FileError carries: a Cause, which decides the advice
 * a window gives, and an Italian reason for the message's second line. FailureText builds the
 * message, and both Fail overloads throw it, so every failure reads the same way whichever place
 * raised it.
 */
#include "platform/rtl/Errors.h"

#include <cerrno>

namespace rtl {

// Several codes share one cause; any code not listed here, such as EFBIG or ENOTDIR, is Other, so
// for those the reason line of the message is what tells the user why.
Cause CauseOf(int err) {
    switch (err) {
    case ENOENT:
        return Cause::Missing;
    case EACCES:
    case EPERM:
        return Cause::Denied;
    case EROFS:
        return Cause::ReadOnly;
    case ENOSPC:
        return Cause::DiskFull;
    case EDQUOT:
        return Cause::Quota;
    case EISDIR:
        return Cause::NotAFile;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return Cause::InUse;
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNREFUSED:
    case ECONNRESET:
        return Cause::Unreachable;
    default:
        return Cause::Other;
    }
}

// Codes grouped under one cause in CauseOf share one text here too. An unknown code keeps its
// number, so 42 gives "Errore di sistema n. 42.".
std::string ErrnoText(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
        return "Accesso negato.";
    case EROFS:
        return "Il disco o la cartella condivisa è di sola lettura.";
    case ENOSPC:
        return "Il disco è pieno.";
    case EDQUOT:
        return "Lo spazio su disco concesso all'utente è esaurito.";
    case EFBIG:
        return "Il file è troppo grande.";
    case EISDIR:
        return "È una cartella, non un file.";
    case ENOTDIR:
        return "Una parte del percorso non è una cartella.";
    case ELOOP:
        return "È un collegamento, o il percorso passa per troppi collegamenti.";
    case ENOENT:
        return "Il file o la cartella non esiste.";
    case EEXIST:
        return "Esiste già un file con questo nome.";
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return "Il file è in uso.";
    case ENOLCK:
        return "Il file non può essere bloccato.";
    case EIO:
        return "Errore del disco durante la lettura o la scrittura.";
    case ENAMETOOLONG:
        return "Il nome del file è troppo lungo.";
    case EMFILE:
    case ENFILE:
        return "Troppi file aperti.";
    case ENOMEM:
        return "Memoria insufficiente.";
    case ENXIO:
    case ENODEV:
        return "Il dispositivo non è disponibile.";
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNREFUSED:
    case ECONNRESET:
        return "La cartella condivisa in rete non è raggiungibile.";
    case EOPNOTSUPP:
    case ENOSYS:
        return "Operazione non ammessa su questo disco.";
    case EXDEV:
        return "Il file si trova su un altro disco.";
    case EMLINK:
        return "Troppi collegamenti.";
    case EINVAL:
        return "Operazione non valida.";
    case EINTR:
        return "Operazione interrotta.";
    default:
        return "Errore di sistema n. " + std::to_string(err) + ".";
    }
}

// With failure "Impossibile leggere il file", path "/d/a.ini" and reason "Accesso negato." the
// result is two lines: Impossibile leggere il file "/d/a.ini". then Accesso negato.; an empty
// reason leaves only the first line.
std::string FailureText(std::string_view failure, const std::string& path, std::string_view reason) {
    std::string text(failure);
    text += " \"" + path + "\".";
    if (!reason.empty()) {
        text += '\n';
        text += reason;
    }
    return text;
}

void Fail(std::string_view failure, const std::string& path, int err) {
    // Reason and cause both come from the same err, so the text and the advice agree.
    throw FileError(FailureText(failure, path, ErrnoText(err)), path, CauseOf(err));
}

void Fail(std::string_view failure, const std::string& path, std::string_view reason, Cause cause) {
    // The caller picks the cause; it is Other unless one is given.
    throw FileError(FailureText(failure, path, reason), path, cause);
}

} // namespace rtl
