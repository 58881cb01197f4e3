#include "common/Archive.h"

#include <algorithm>

#include "platform/rtl/DataFolder.h"
#include "platform/rtl/Text.h"

namespace common {

std::string MsgFileInUso(const std::string& path) {
    return "Attenzione: il file \"" + path + "\" è in uso da un'altra postazione di lavoro." +
           std::string(kACapo) + "Riprovare tra qualche istante.";
}

std::string FileECausa(const std::string& path, std::string_view causa) {
    return "File: \"" + path + "\"\n" + std::string(causa);
}

std::string FileECausa(const rtl::FileError& e) {
    // The file layer's text names the action and the file on its first line
    // and gives the reason on the next; the window's sentence already says
    // what failed. A text of one line is its own reason.
    const std::string_view testo = e.what();
    const std::size_t riga = testo.find('\n');
    return FileECausa(e.Path(), riga == std::string_view::npos ? testo : testo.substr(riga + 1));
}

std::string_view Rimedio(rtl::Cause cause) {
    using rtl::Cause;
    // Something else where the file belongs: a link or a second name that
    // the rules of a shared folder do not follow, a FIFO, a file larger
    // than any the program writes.
    constexpr std::string_view kAlSuoPosto =
        "Al suo posto deve esserci un file di Dorneval: l'amministratore del sistema rimuova ciò che vi si "
        "trova e, se occorre, ripristini il file da una copia di sicurezza della cartella dei dati.";
    switch (cause) {
    case Cause::Other:
    case Cause::Missing: // a file the user chose, or a folder on the way: the cause says it all
        return {};
    case Cause::Denied:
        return "Chiedere all'amministratore del sistema di concedere l'accesso al file.";
    case Cause::ReadOnly:
        return "Per salvare, l'amministratore del sistema deve rendere scrivibile il disco o la cartella "
               "condivisa.";
    case Cause::DiskFull:
        return "Liberare spazio sul disco, poi riprovare.";
    case Cause::Quota:
        return "Liberare spazio eliminando i file non più necessari, o chiedere all'amministratore del "
               "sistema di ampliare lo spazio concesso.";
    case Cause::NotAFile:
    case Cause::TooLarge:
    case Cause::SecondName:
        return kAlSuoPosto;
    case Cause::Link:
        return "L'amministratore del sistema rimuova il collegamento e, se occorre, ripristini al suo posto "
               "il file o la cartella da una copia di sicurezza della cartella dei dati.";
    case Cause::InUse:
        return "Riprovare tra qualche istante.";
    case Cause::Unreachable:
        return "Verificare il collegamento con la cartella condivisa in rete, poi riprovare.";
    case Cause::NotOfTheShare:
        return "Perché tutti gli utenti della cartella condivisa possano usarlo, l'amministratore del "
               "sistema o il proprietario del file gli dia il gruppo della cartella e i permessi di "
               "lettura e scrittura per quel gruppo.";
    case Cause::Sticky:
        return "L'amministratore del sistema tolga il bit sticky dalla cartella (chmod -t).";
    case Cause::Unshared:
        return "L'amministratore del sistema predisponga la cartella per la condivisione tra più utenti.";
    }
    return {};
}

std::string MessaggioAccesso(const rtl::DataError& e, std::string_view messaggio,
                             std::initializer_list<rtl::Cause> consiglioGiusto) {
    const auto* file = dynamic_cast<const rtl::FileError*>(&e);
    if (!file) return std::string(messaggio);
    if (dynamic_cast<const rtl::FileBusy*>(&e)) return MsgFileInUso(file->Path());
    const std::size_t a = messaggio.find(kACapo);
    const std::string_view frase = messaggio.substr(0, a);
    const std::string_view consiglio = a == std::string_view::npos ? "" : messaggio.substr(a + kACapo.size());
    const bool giusto = !consiglio.empty() && std::find(consiglioGiusto.begin(), consiglioGiusto.end(),
                                                        file->Cause()) != consiglioGiusto.end();
    // What belongs in the place of a file is said only of the data folder's
    // own files, never of one the user chose elsewhere (a FIFO to attach).
    const std::string cartella = rtl::DataFolderIfAny();
    const bool altrove = cartella.empty() || !file->Path().starts_with(cartella);
    const rtl::Cause causa = file->Cause();
    const bool alSuoPosto = causa == rtl::Cause::NotAFile || causa == rtl::Cause::TooLarge ||
                            causa == rtl::Cause::SecondName || causa == rtl::Cause::Link;
    const std::string_view rimedio = giusto ? consiglio : altrove && alSuoPosto ? "" : Rimedio(causa);
    std::string testo = std::string(frase) + std::string(kACapo) + FileECausa(*file);
    if (!rimedio.empty()) testo += std::string(kACapo) + std::string(rimedio);
    return testo;
}

std::optional<std::int64_t> NumeroRecord(std::string_view text) {
    const std::string t = rtl::Trim(text);
    if (t.empty() || t.size() > 15) return std::nullopt;
    std::int64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1) return std::nullopt;
    return n;
}

Archivio::Archivio(const std::string& path, const RecordType& type) : type_(&type), file_(path, type.size) {}

std::int64_t Archivio::Conta() const {
    if (!conta_) conta_ = file_.Count();
    return *conta_;
}

void Archivio::Leggi(std::int64_t numero, Record& buffer) {
    if (numero < 1 || numero > Conta())
        throw AccessoArchivio("record " + std::to_string(numero) + " assente in " + file_.Path());
    file_.ReadAt(numero - 1, buffer.Bytes());
}

std::size_t Archivio::LeggiDa(std::int64_t numero, std::span<std::uint8_t> records) {
    if (numero < 1) throw AccessoArchivio("record " + std::to_string(numero) + " assente in " + file_.Path());
    return file_.ReadRecords(numero - 1, records);
}

std::size_t Archivio::LeggiParte(std::int64_t numero, Record& buffer) {
    if (numero < 1) throw AccessoArchivio("record " + std::to_string(numero) + " assente in " + file_.Path());
    return file_.ReadPart(numero - 1, buffer.Bytes());
}

void Archivio::Aggiorna(std::int64_t numero, Record& buffer,
                        const std::function<void(std::size_t letti)>& unisci) {
    if (numero < 1) throw AccessoArchivio("record " + std::to_string(numero) + " assente in " + file_.Path());
    file_.Update(numero - 1, buffer.Bytes(), unisci);
    conta_.reset();
}

std::int64_t Archivio::Scrivi(std::string_view numero, const Record& buffer) {
    std::int64_t written;
    if (rtl::Trim(numero).empty()) {
        written = file_.Append(buffer.Bytes());
    } else {
        // The number is checked against the count under the same lock as the
        // write, so that a record appended meanwhile is never overwritten as
        // "the next one".
        rtl::RecordFile::Lock lock(file_);
        const auto n = NumeroRecord(numero);
        if (!n || *n > file_.Count() + 1)
            throw AccessoArchivio("numero di scheda non valido: " + std::string(numero));
        file_.Seek(*n - 1);
        file_.Write(buffer.Bytes());
        written = *n;
    }
    conta_.reset();
    file_.Close();
    return written;
}

void Archivio::PerOgni(const std::function<void(std::int64_t, const RecordView&)>& each) {
    file_.ForEach(
        [&](std::int64_t n, std::span<const std::uint8_t> bytes) { each(n, RecordView(*type_, bytes)); });
}

void Archivio::PerOgniIn(std::int64_t primo, std::int64_t quanti,
                         const std::function<void(std::int64_t, const RecordView&)>& each) const {
    file_.ForEachIn(primo, quanti, [&](std::int64_t n, std::span<const std::uint8_t> bytes) {
        each(n, RecordView(*type_, bytes));
    });
}

} // namespace common
