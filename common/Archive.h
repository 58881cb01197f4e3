#pragma once
// Archive files: fixed-size records of one record type, addressed by record
// number (1-based), opened for one user action and closed at its end.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/Record.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RecordFile.h"

namespace common {

// The break between the paragraphs of a window's message (LF CR LF CR).
inline constexpr std::string_view kACapo = "\n\r\n\r";

// The message of every failed archive access: what failed, then the advice.
inline constexpr std::string_view kMsgAccessoArchivio =
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella dei dati del programma.";

// The message of an action refused because another workstation keeps the
// file `path` locked (a stalled machine or share): one text for every kind
// of file.
std::string MsgFileInUso(const std::string& path);

// The file of the failure `e` and its cause in plain Italian: "File:" and
// the file's path, then on the next line the reason that the file layer
// gave ("Il disco è pieno.").
std::string FileECausa(const rtl::FileError& e);
std::string FileECausa(const std::string& path, std::string_view causa);

// What mends `cause`, and who may do it, in plain Italian: the advice of a
// message that the cause makes true. Empty for a cause the program cannot
// name (Other), which has no advice of its own.
std::string_view Rimedio(rtl::Cause cause);

// The message of a failed access to a file. `messaggio` is the window's
// text: the sentence that says what failed and, after kACapo, its advice.
// A failure of a file keeps the sentence, then names the file and the
// cause (FileECausa), then gives the advice where `consiglioGiusto` holds
// the cause, else the cause's own remedy (Rimedio) in its place; what
// belongs in a file's place (a FIFO, a link there) is said only of a file
// of the data folder, never of one the user chose elsewhere. A file that
// another workstation keeps locked gives MsgFileInUso. A failure of no file
// (a record number that is none) gives `messaggio` as it is.
std::string MessaggioAccesso(const rtl::DataError& e, std::string_view messaggio,
                             std::initializer_list<rtl::Cause> consiglioGiusto = {rtl::Cause::Denied});

// An archive operation that cannot be done (a record number that is no
// number or lies outside the archive).
class AccessoArchivio : public rtl::DataError {
public:
    using rtl::DataError::DataError;
};

// The record number held as text (trimmed decimal digits), or nothing when
// the text is empty, not a number, or zero.
std::optional<std::int64_t> NumeroRecord(std::string_view text);

class Archivio {
public:
    // Opens the archive, creating it empty when it does not exist. Throws on
    // failure.
    Archivio(const std::string& path, const RecordType& type);

    const RecordType& Type() const { return *type_; }
    // The number of records, taken from the file once per opening (an
    // archive is opened for one user action) and followed by its writes.
    std::int64_t Conta() const;

    // Reads record `numero` (1-based) into the buffer; throws when it does
    // not exist.
    void Leggi(std::int64_t numero, Record& buffer);

    // What the file holds of record `numero` (1-based) into the buffer, read
    // under the archive's lock: the whole record, or the bytes of a record cut
    // short at the end of the file, the rest of the buffer zeroed. Returns the
    // number of bytes read, 0 for a record past the end.
    std::size_t LeggiParte(std::int64_t numero, Record& buffer);

    // Rewrites record `numero` (1-based, at most the first past the end of the
    // file) over what the file holds of it at this moment: under the
    // archive's lock, the record is read into the buffer as LeggiParte does,
    // `unisci` changes the buffer (it is given the number of bytes read) and
    // the buffer is written back whole and flushed to the disk. A write that
    // fails leaves the record as it was.
    void Aggiorna(std::int64_t numero, Record& buffer, const std::function<void(std::size_t letti)>& unisci);

    // The save of a card: with an empty number the record is appended at the
    // end of the file (a trailing fragment is overwritten, a record appended
    // meanwhile by another workstation is not); with a number n from 1 to the
    // count it rewrites record n, with the count + 1 it writes the next
    // record. Any other text throws AccessoArchivio and writes nothing.
    // Returns the number of the record written; the data are on disk when it
    // returns. Both take the archive's write lock, so that workstations
    // sharing the folder never get the same number; an append that fails
    // leaves the archive as it was, so a retry stores the record once.
    std::int64_t Scrivi(std::string_view numero, const Record& buffer);

    // The whole records from `numero` (1-based) on that fit in `records` (a
    // multiple of the record size), in one read; returns how many were read,
    // fewer at the end of the file.
    std::size_t LeggiDa(std::int64_t numero, std::span<std::uint8_t> records);
    // Every record in file order, read in large blocks.
    void PerOgni(const std::function<void(std::int64_t numero, const RecordView& record)>& each);
    // The same over `quanti` records from the 0-based `primo`, leaving the
    // archive as it is: threads may each read a part at once.
    void PerOgniIn(std::int64_t primo, std::int64_t quanti,
                   const std::function<void(std::int64_t numero, const RecordView& record)>& each) const;

    // Closes the file, raising when written data could not be stored.
    void Chiudi() { file_.Close(); }

private:
    const RecordType* type_;
    rtl::RecordFile file_;
    mutable std::optional<std::int64_t> conta_;
};

} // namespace common
