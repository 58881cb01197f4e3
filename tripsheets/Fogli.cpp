/*
 * Runs the trip-sheet window over one year archive, whose path sits in lblFile, and leaves save
 * and browse to scheda_. A table of per-edit behaviours wires each field's Enter chain, key
 * handling and exit tidying by control name. The year menu calls ImpostaAnno and then Prepara,
 * which reads the issuing office into ufficioPronto_. FormShow uses that value, or reads the
 * office itself, and FormClose writes the office back only when it differs from ufficioLetto_. New
 * numbers a sheet from the stored start plus the records counted, the two calculate buttons fill
 * the totals, and other commands open modal windows that get the archive path or this window as
 * the return target.
 */
#include "tripsheets/Fogli.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "common/Archive.h"
#include "common/Commands.h"
#include "common/DataEntry.h"
#include "common/Guida.h"
#include "common/Routines.h"
#include "common/StartMenu.h"
#include "drivers/TrovaAnagrafica.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Date.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Services.h"
#include "tripsheets/AnteprimaFoglio.h"
#include "tripsheets/ExpFogli.h"
#include "tripsheets/FoglioDiMarcia.h"
#include "tripsheets/FoglioRec.h"
#include "tripsheets/Numerazione.h"
#include "tripsheets/RiepAperti.h"
#include "tripsheets/StampaFoglio.h"
#include "tripsheets/TrovaFogli.h"

// Global handle that the year menu uses to set the year, prepare and show this window; it starts
// null.
TfrmFogli* frmFogli = nullptr;

namespace {

// How an edit takes its keys and what leaving it does.
enum class Tasti { Invio, Data, Cifre, Importo, Totale };
// Colore leaves exit to the style binding alone, ColoreTrim also trims, Trim only trims, and
// ColoreImporto restores the colour and normalises the amount.
enum class Uscita { Colore, ColoreTrim, Trim, ColoreImporto };

// One row per edit; BindEdits resolves both the edit and the next control by name, so these names
// must match controls in the layout.
struct Comportamento {
    std::string campo; // record field; the edit is "txt" + field
    // Resting colour handed to the highlight binding and restored by the exit handlers that
    // restyle.
    ui::Color riposo;
    std::string successivo; // the control Enter moves to
    Tasti tasti;
    Uscita uscita;
};

// Two-digit suffix for row numbers: 3 gives "03", 12 gives "12"; here it only sees 1 to 9.
std::string Due(int i) {
    return (i < 10 ? "0" : "") + std::to_string(i);
}

// The 94 edits in the order of the Enter chain, with their behaviour.
std::vector<Comportamento> Comportamenti() {
    // Header and refuelling edits rest azure, route rows white, computed totals in the total
    // colour.
    const ui::Color azzurro = entry::Resting, bianco = entry::RestingWhite, totale = entry::RestingTotal;
    std::vector<Comportamento> c;
    const auto add = [&c](std::string campo, ui::Color riposo, std::string successivo, Tasti tasti,
                          Uscita uscita = Uscita::Colore) {
        c.push_back({std::move(campo), riposo, std::move(successivo), tasti, uscita});
    };
    // The chain ends with KmPercorsi leading back to txtNumFoglio, so Enter cycles through the
    // whole sheet.
    add("NumFoglio", azzurro, "txtDataApertura", Tasti::Invio);
    add("DataApertura", azzurro, "txtOraApertura", Tasti::Data);
    add("OraApertura", azzurro, "txtDataChiusura", Tasti::Invio);
    add("DataChiusura", azzurro, "txtOraChiusura", Tasti::Data);
    add("OraChiusura", azzurro, "txtUfficio", Tasti::Invio);
    add("Ufficio", azzurro, "txtConduttore", Tasti::Invio);
    add("Conduttore", azzurro, "txtTelCel", Tasti::Invio);
    add("TelCel", azzurro, "txtVeicolo", Tasti::Invio);
    add("Veicolo", azzurro, "txtTarga", Tasti::Invio);
    add("Targa", azzurro, "txtDataPar01", Tasti::Invio);
    // Eight route rows of eight edits each; for i = 3 the chain runs DataPar03 through LuogoArr03
    // and then on to txtDataPar04, and row 8 hands over to the first refuelling.
    for (int i = 1; i <= 8; ++i) {
        const std::string n = Due(i);
        add("DataPar" + n, bianco, "txtOraPar" + n, Tasti::Data);
        add("OraPar" + n, bianco, "txtKmPar" + n, Tasti::Invio);
        add("KmPar" + n, bianco, "txtLuogoPar" + n, Tasti::Cifre);
        add("LuogoPar" + n, bianco, "txtDataArr" + n, Tasti::Invio);
        add("DataArr" + n, bianco, "txtOraArr" + n, Tasti::Data);
        add("OraArr" + n, bianco, "txtKmArr" + n, Tasti::Invio);
        add("KmArr" + n, bianco, "txtLuogoArr" + n, Tasti::Cifre);
        add("LuogoArr" + n, bianco, i < 8 ? "txtDataPar" + Due(i + 1) : "txtDataRif01", Tasti::Invio);
    }
    // Three refuelling rows; Importo03 leads to the btnCalcolaRif button rather than an edit,
    // which is why the next control is looked up as ui::Control.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = Due(i);
        add("DataRif" + n, azzurro, "txtOraRif" + n, Tasti::Data);
        add("OraRif" + n, azzurro, "txtStazione" + n, Tasti::Invio);
        add("Stazione" + n, azzurro, "txtLitri" + n, Tasti::Invio);
        add("Litri" + n, azzurro, "txtImporto" + n, Tasti::Cifre, Uscita::ColoreTrim);
        add("Importo" + n, azzurro, i < 3 ? "txtDataRif" + Due(i + 1) : "btnCalcolaRif", Tasti::Importo,
            Uscita::ColoreImporto);
    }
    // The totals use Tasti::Totale, so they get no highlight, are only trimmed on exit and take
    // only Backspace, Delete and Enter.
    add("LitriTot", totale, "txtImportoTot", Tasti::Totale, Uscita::Trim);
    add("ImportoTot", totale, "txtKmPartenza", Tasti::Totale, Uscita::Trim);
    add("KmPartenza", azzurro, "txtKmRientro", Tasti::Cifre, Uscita::ColoreTrim);
    // Enter on the return reading lands on btnCalcolaKm, ready to compute the distance.
    add("KmRientro", azzurro, "btnCalcolaKm", Tasti::Cifre, Uscita::ColoreTrim);
    add("KmPercorsi", totale, "txtNumFoglio", Tasti::Totale, Uscita::Trim);
    return c;
}

// Writes only when the text differs, so an exit that changes nothing leaves the edit as it was.
void SostituisciTesto(ui::Edit& edit, const std::string& testo) {
    if (edit.Text() != testo) edit.SetText(testo);
}

// Builds the access message from the error; the dialog offers OK and Cancel, and the choice is not
// read.
void ErroreArchivio(ui::DialogType tipo, const rtl::DataError& e) {
    ui::MessageDlg(common::MessaggioAccesso(e, common::kMsgAccessoArchivio), tipo, ui::Buttons::OKCancel);
}

// A failure of the settings file: the message of a file that another
// workstation holds, else the standard error box with its own text.
void ErroreImpostazioni(ui::Application& app, const std::exception_ptr& errore) {
    // Rethrown so that the catch clauses can sort the failure by type: a busy file gets its path
    // named, anything else goes to the application's exception box.
    try {
        std::rethrow_exception(errore);
    } catch (const rtl::FileBusy& e) {
        ui::ShowMessage(common::MsgFileInUso(e.Path()));
    } catch (...) {
        app.ShowException(std::current_exception());
    }
}

} // namespace

// The archive path is read through a lambda at each use, so a year set by ImpostaAnno after
// construction is picked up. Saving requires the eight edits listed, each with its own message,
// and txtConduttore is the first field.
common::ConfigScheda TfrmFogli::ConfigScheda() {
    common::ConfigScheda c;
    c.archivio = [this] { return rtl::Trim(lblFile.Text()); };
    c.record = &common::TFoglioRec;
    c.obbligatori = {
        {&txtNumFoglio,
         "Attenzione: per salvare la scheda è necessario indicare il numero progressivo del Foglio "
         "di Marcia."},
        {&txtDataApertura,
         "Attenzione: per salvare la scheda è necessario indicare la data di apertura del Foglio di Marcia."},
        {&txtOraApertura,
         "Attenzione: per salvare la scheda è necessario indicare l'ora di apertura del Foglio di Marcia."},
        {&txtUfficio, "Attenzione: per salvare la scheda è necessario indicare l'Ufficio emittente."},
        {&txtConduttore, "Attenzione: per salvare la scheda è necessario indicare il conduttore."},
        {&txtTelCel,
         "Attenzione: per salvare la scheda è necessario indicare il numero di cellulare del conduttore."},
        {&txtVeicolo,
         "Attenzione: per salvare la scheda è necessario indicare la marca e il modello del veicolo."},
        {&txtTarga,
         "Attenzione: per salvare la scheda è necessario indicare il numero di targa del veicolo."},
    };
    c.quandoFocus = common::ConfigScheda::Focus::DopoIControlli;
    c.btnFocus = &btnFocus;
    c.errori.nuovo = ui::DialogType::Error;
    c.errori.salva = ui::DialogType::Warning;
    c.errori.primo = ui::DialogType::Warning;
    c.errori.indietro = ui::DialogType::Error;
    c.errori.avanti = ui::DialogType::Error;
    c.errori.ultimo = ui::DialogType::Error;
    c.primoCampo = &txtConduttore;
    return c;
}

// Bases are built before members, so the controls of controls::Fogli exist when scheda_ takes
// their addresses from ConfigScheda; the edits are bound before FormCreate sets their lengths.
TfrmFogli::TfrmFogli(ui::Application& app, ui::Form* owner)
    : ui::Form(app, owner, "tripsheets/Fogli.layout"), controls::Fogli(this),
      scheda_(*this, lblPosizione, ConfigScheda()) {
    OnShow = [this] { FormShow(); };
    OnClose = [this](ui::CloseAction& a) { FormClose(a); };
    BindEdits();
    BindCommands();
    FormCreate();
}

// Each edit takes at most what its record field holds.
void TfrmFogli::FormCreate() {
    // Campo prefixes "txt", so every element of TFoglioRec needs a matching edit; the capacity
    // keeps typed text within what the record stores.
    for (const auto& e : common::TFoglioRec.Elements())
        Campo(e.name).SetMaxLength(e.ref.capacity);
}

void TfrmFogli::BindEdits() {
    // The table is a temporary, so each handler captures references to the form-owned controls and
    // copies of riposo and tag, never the Comportamento row itself.
    for (const Comportamento& c : Comportamenti()) {
        ui::Edit& edit = Campo(c.campo);
        ui::Control& successivo = Get<ui::Control>(c.successivo);
        const ui::Color riposo = c.riposo;
        // The last argument is false only for the totals, which leaves them without the entry
        // highlight.
        entry::BindStyleHighlight(edit, riposo, c.tasti != Tasti::Totale);
        switch (c.uscita) {
        case Uscita::Colore:
            break;
        case Uscita::ColoreTrim:
            // Restores the resting colour, then trims, so " 12 " is stored as "12".
            edit.OnExit = [&edit, riposo] {
                entry::StyleExit(edit, riposo);
                SostituisciTesto(edit, rtl::Trim(edit.Text()));
            };
            break;
        case Uscita::Trim:
            edit.OnExit = [&edit] { SostituisciTesto(edit, rtl::Trim(edit.Text())); };
            break;
        case Uscita::ColoreImporto:
            // Amounts are rewritten by NormalizzaImporto4 on exit, the same routine that formats
            // the amount total.
            edit.OnExit = [&edit, riposo] {
                entry::StyleExit(edit, riposo);
                SostituisciTesto(edit, common::NormalizzaImporto4(edit.Text()));
            };
            break;
        }
        switch (c.tasti) {
        case Tasti::Invio:
            edit.OnKeyDown = [&successivo](ui::KeyEvent& k) { entry::ChainKeyDown(k, successivo); };
            break;
        case Tasti::Data: {
            // Per-field tag handed to the date handler; DataPar03 gives "fogli_datapar03".
            const std::string tag = "fogli_" + rtl::LowerAscii(c.campo);
            edit.OnKeyDown = [&edit, &successivo, tag](ui::KeyEvent& k) {
                entry::DateFieldKeyDown(edit, k, tag, &successivo);
            };
            break;
        }
        case Tasti::Cifre:
            edit.OnKeyDown = [&successivo](ui::KeyEvent& k) { entry::DigitKeyDown(k, successivo); };
            break;
        case Tasti::Importo:
            edit.OnKeyDown = [&successivo](ui::KeyEvent& k) { entry::AmountKeyDown(k, successivo); };
            break;
        case Tasti::Totale:
            // Read-only, yet Backspace and Delete empty it and Enter moves on.
            edit.OnKeyDown = [&edit, &successivo](ui::KeyEvent& k) {
                if (k.key == ui::vk::Back || k.key == ui::vk::Delete)
                    edit.SetText("");
                else if (k.key == ui::vk::Return)
                    successivo.SetFocus();
            };
            break;
        }
    }
    // The plate is turned to upper case while it is typed, not only on exit.
    txtTarga.OnTyping = [this] { entry::UpperCaseTyping(txtTarga); };
}

void TfrmFogli::BindCommands() {
    // Each entry pairs a command control with its member handler and a hint text, and panInfo is
    // handed along with them.
    common::LegaComandi<TfrmFogli>(
        *this, panInfo,
        {
            {cmdNuovo, &TfrmFogli::cmdNuovoClick,
             "Prepara la schermata per l'emissione di un nuovo Foglio di Marcia."},
            {cmdSalva, &TfrmFogli::cmdSalvaClick, "Salva o aggiorna il Foglio di Marcia corrente."},
            {cmdTrova, &TfrmFogli::cmdTrovaClick, "Trova Fogli di Marcia in archivio."},
            {cmdAnteprima, &TfrmFogli::cmdAnteprimaClick,
             "Visualizza l'anteprima di stampa del Foglio di Marcia corrente."},
            {cmdStampa, &TfrmFogli::cmdStampaClick, "Stampa il Foglio di Marcia corrente."},
            {cmdPrimo, &TfrmFogli::cmdPrimoClick, "Visualizza il primo Foglio di Marcia in archivio."},
            {cmdIndietro, &TfrmFogli::cmdIndietroClick,
             "Visualizza il Foglio di Marcia precedente in archivio."},
            {cmdAvanti, &TfrmFogli::cmdAvantiClick, "Visualizza il Foglio di Marcia successivo in archivio."},
            {cmdUltimo, &TfrmFogli::cmdUltimoClick, "Visualizza l'ultimo Foglio di Marcia in archivio."},
            {cmdFogliAperti, &TfrmFogli::cmdFogliApertiClick,
             "Visualizza il riepilogo dei Fogli di Marcia non ancora chiusi."},
            {cmdEsporta, &TfrmFogli::cmdEsportaClick, "Esporta le schede in archivio in un file di Excel."},
            {cmdNumerazione, &TfrmFogli::cmdNumerazioneClick,
             "Imposta il numero iniziale per la numerazione automatica dei Fogli di Marcia."},
            {cmdGuida, &TfrmFogli::cmdGuidaClick, "Visualizza la pagina della guida sensibile al contesto."},
            {cmdEsci, &TfrmFogli::cmdEsciClick, "Esci da questa schermata di lavoro."},
            {impConduttore, &TfrmFogli::impConduttoreClick, "Importa i dati dall'archivio dei conduttori."},
            {btnCalcolaRif, &TfrmFogli::btnCalcolaRifClick,
             "Calcola il totale dei litri di carburante e l'importo complessivo pagato per i rifornimenti "
             "effettuati."},
            {btnCalcolaKm, &TfrmFogli::btnCalcolaKmClick, "Calcola il totale dei chilometri percorsi."},
        });
    // btnFocus is the focus control given to scheda_ in ConfigScheda; its click trims the sheet
    // number.
    btnFocus.OnClick = [this] { btnFocusClick(); };

    // The background and the white blocks clear the status line.
    common::LegaSfondo(*this, panInfo,
                       {"panContainer", "shpNuovo", "shpAnteprima", "shpStampa", "shpRecord", "shpRiepiloghi",
                        "shpEsci", "bkgTestata", "bkgConduttore", "bkgPercorsi", "bkgRifornimenti",
                        "bkgChilometri"});
}

bool TfrmFogli::Prepara() {
    // Cleared first, so a failed read leaves no office from an earlier call for FormShow to use.
    ufficioPronto_.reset();
    try {
        ufficioPronto_ = tripsheets::UfficioEmittente();
    } catch (...) {
        // Any failure: the message of a file in use, else the standard error box.
        ErroreImpostazioni(App(), std::current_exception());
        return false;
    }
    return true;
}

// A new sheet with the office that Prepara read, the number focused. The
// sheet is reset also when a showing not prepared cannot read the office and
// hides again, so a sheet of another year is never saved over a record of
// this one.
void TfrmFogli::FormShow() {
    // The reset comes before the office check, so even a showing that hides again leaves a fresh
    // sheet behind.
    PreparaNuovaScheda();
    if (!ufficioPronto_ && !Prepara()) {
        Hide();
        return;
    }
    // Taken out and cleared, so the next showing needs a new Prepara or reads the office itself.
    const std::string ufficio = std::move(*ufficioPronto_);
    ufficioPronto_.reset();
    txtUfficio.SetText(ufficio);
    // Stored trimmed, because FormClose compares it with the trimmed text of the edit.
    ufficioLetto_ = rtl::Trim(ufficio);
    txtNumFoglio.SetFocus();
}

// The office, when it changed in the window, is remembered for the next
// showing; the sheet is not saved. A failed write is shown, and the start
// menu comes back all the same.
void TfrmFogli::FormClose(ui::CloseAction&) {
    // An office read as "Centro " and left as it was trims to "Centro" and is not written back.
    const std::string ufficio = rtl::Trim(txtUfficio.Text());
    if (ufficio != ufficioLetto_) {
        try {
            tripsheets::ScriviUfficioEmittente(ufficio);
        } catch (...) {
            ErroreImpostazioni(App(), std::current_exception());
        }
    }
    // Reached whether or not the write succeeded.
    common::MostraAvvio();
}

// --- The sheet --------------------------------------------------------------

void TfrmFogli::PreparaNuovaScheda() {
    // Taking date and time from one reading keeps them consistent across midnight.
    const rtl::DateTime adesso = rtl::Now(); // date and time from one reading
    // SvuotaCampi empties every field, so the office is kept aside and put back afterwards.
    const std::string ufficio = txtUfficio.Text();
    scheda_.SvuotaCampi();
    txtUfficio.SetText(ufficio);
    txtDataApertura.SetText(rtl::FormatDate(adesso.date));
    txtOraApertura.SetText(rtl::FormatTime(adesso.time));
    lblPosizione.SetText("");
}

// foglio must be laid out as TFoglioRec: its bytes are copied whole into the buffer with no size
// check, and then scheda_ shows them under the given record number.
void TfrmFogli::FoglioRichiamato(const common::Record& foglio, std::int64_t numero) {
    const auto da = foglio.Bytes();
    std::copy(da.begin(), da.end(), scheda_.Buffer().Bytes().begin());
    scheda_.Mostra(numero);
}

void TfrmFogli::ConduttoreFoglioRichiamato(const ConduttoreFoglio& conduttore) {
    txtConduttore.SetText(conduttore.conduttore);
    txtTelCel.SetText(conduttore.telCel);
    txtVeicolo.SetText(conduttore.veicolo);
    txtTarga.SetText(conduttore.targa);
}

void TfrmFogli::ImpostaAnno(const std::string& anno) {
    lblFile.SetText(rtl::DataPath(anno + ".fdm"));
    SetCaption(" Dorneval - Archivio Fogli di Marcia anno " + anno);
}

// A new sheet numbered start number + sheets stored. A start number that is
// no whole number, or too large to add the count to, ends New with the
// access error after the reset.
void TfrmFogli::cmdNuovoClick() {
    try {
        const std::string inizio = rtl::Trim(tripsheets::InizioNumerazione());
        // A stored start that is empty counts as 1.
        lblInizio.SetText(inizio.empty() ? "1" : inizio);
        common::Archivio archivio(rtl::Trim(lblFile.Text()), common::TFoglioRec);
        // The records are counted before the reset, so a failure while opening or counting leaves
        // the current sheet on screen.
        const std::int64_t schede = archivio.Conta();
        PreparaNuovaScheda();
        const std::optional<std::int64_t> partenza = rtl::ParseInteger(lblInizio.Text());
        // With start 100 and 41 sheets stored the new number is 141; the check rejects a sum that
        // would pass the int64 maximum.
        if (!partenza || *partenza > std::numeric_limits<std::int64_t>::max() - schede)
            throw common::AccessoArchivio("numero iniziale non valido");
        txtNumFoglio.SetText(std::to_string(*partenza + schede));
        archivio.Chiudi();
        txtConduttore.SetFocus();
    } catch (const rtl::DataError& e) {
        ErroreArchivio(ui::DialogType::Error, e);
    }
}

void TfrmFogli::cmdSalvaClick() {
    scheda_.Salva();
}

void TfrmFogli::btnFocusClick() {
    txtNumFoglio.SetText(rtl::Trim(txtNumFoglio.Text()));
}

void TfrmFogli::cmdPrimoClick() {
    scheda_.Primo();
}
void TfrmFogli::cmdIndietroClick() {
    scheda_.Indietro();
}
void TfrmFogli::cmdAvantiClick() {
    scheda_.Avanti();
}
void TfrmFogli::cmdUltimoClick() {
    scheda_.Ultimo();
}

// --- Totals -----------------------------------------------------------------

// Kilometres travelled: return reading minus start reading; an empty reading
// counts as 0, a reading that is no number sets all three to 0.
void TfrmFogli::btnCalcolaKmClick() {
    // Empty readings are written back as "0", so the user sees what was used.
    if (rtl::TrimView(txtKmPartenza.Text()).empty()) txtKmPartenza.SetText("0");
    if (rtl::TrimView(txtKmRientro.Text()).empty()) txtKmRientro.SetText("0");
    const auto partenza = rtl::ParseDecimal(txtKmPartenza.Text());
    const auto rientro = rtl::ParseDecimal(txtKmRientro.Text());
    // isfinite rejects a difference that overflows to infinity; with 12500 at the start and 12780
    // on return the distance is 280.
    if (!partenza || !rientro || !std::isfinite(*rientro - *partenza)) {
        txtKmPartenza.SetText("0");
        txtKmRientro.SetText("0");
        txtKmPercorsi.SetText("0");
        return;
    }
    txtKmPercorsi.SetText(rtl::FormatGeneral(*rientro - *partenza));
}

// Total litres and amount of the three refuellings; an empty row counts as
// 0. A value that is no number empties the rows' litres and amounts and
// both totals.
void TfrmFogli::btnCalcolaRifClick() {
    ui::Edit* litri[] = {&txtLitri01, &txtLitri02, &txtLitri03};
    ui::Edit* importi[] = {&txtImporto01, &txtImporto02, &txtImporto03};
    double L = 0, S = 0;
    bool numeri = true;
    for (int i = 0; i < 3; ++i) {
        const std::string n = Due(i + 1);
        // The labels keep the value actually used for each row, "0,00" or "0" in place of an empty
        // field, and parsing reads the label rather than the edit.
        ui::Label& memImporto = Get<ui::Label>("memImporto" + n);
        ui::Label& memLitri = Get<ui::Label>("memLitri" + n);
        const std::string importo = rtl::Trim(importi[i]->Text());
        const std::string litro = rtl::Trim(litri[i]->Text());
        memImporto.SetText(importo.empty() ? "0,00" : importo);
        memLitri.SetText(litro.empty() ? "0" : litro);
        const auto s = rtl::ParseDecimal(memImporto.Text());
        const auto l = rtl::ParseDecimal(memLitri.Text());
        // One bad row spoils the totals, yet the loop goes on, so all three rows of labels are
        // still refreshed.
        if (!s || !l)
            numeri = false;
        else
            S += *s, L += *l;
    }
    // Litres of 40, 35.5 and an empty row give a total of 75.5.
    if (!numeri || !std::isfinite(S) || !std::isfinite(L)) {
        for (ui::Edit* e : {litri[0], litri[1], litri[2], importi[0], importi[1], importi[2]})
            e->SetText("");
        txtLitriTot.SetText("");
        txtImportoTot.SetText("");
        return;
    }
    txtLitriTot.SetText(rtl::FormatGeneral(L));
    // The amount total is normalised like the amount edits, so totals and rows look alike.
    txtImportoTot.SetText(common::NormalizzaImporto4(rtl::FormatGeneral(S)));
}

// --- Other windows ----------------------------------------------------------

// The windows that work on the year open here get its archive; the lists
// hand a recalled sheet back, the documents are filled from the sheet.
void TfrmFogli::cmdTrovaClick() {
    // This window is both the owner and the return target, which gets FoglioRichiamato for a
    // chosen sheet; the unique_ptr destroys the window once ShowModal returns.
    auto trova = std::make_unique<TfrmTrovaFogli>(App(), this, this);
    trova->ImpostaChiamante("fogli");
    trova->ImpostaArchivio(rtl::Trim(lblFile.Text()));
    trova->ShowModal();
}

void TfrmFogli::cmdFogliApertiClick() {
    auto aperti = std::make_unique<TfrmRiepAperti>(App(), this, this);
    aperti->ImpostaArchivio(rtl::Trim(lblFile.Text()));
    aperti->ShowModal();
}

void TfrmFogli::ApriDocumento(common::TfrmDocumento& documento) {
    // The report is filled from what this window shows at print time, through the captured this.
    documento.ImpostaScheda([this](report::Report& rep) { tripsheets::RiempiFoglioDiMarcia(rep, *this); });
    documento.ShowModal();
}

void TfrmFogli::cmdAnteprimaClick() {
    // The temporary unique_ptr lives until the end of the full expression, so the window outlives
    // ShowModal and is then destroyed.
    ApriDocumento(*std::make_unique<TfrmAnteprimaFoglio>(App(), this));
}

void TfrmFogli::cmdStampaClick() {
    ApriDocumento(*std::make_unique<TfrmStampaFoglio>(App(), this));
}

void TfrmFogli::cmdEsportaClick() {
    auto esporta = std::make_unique<TfrmExpFogli>(App(), this);
    esporta->ImpostaArchivio(rtl::Trim(lblFile.Text()));
    esporta->ShowModal();
}

// The stored start is read once, here, and handed to the dialog: when it
// cannot be read, that is said once and the dialog does not open.
void TfrmFogli::cmdNumerazioneClick() {
    std::string inizio;
    try {
        // Read before the dialog is created, so a failure leaves the dialog unopened and
        // ImpostaInizio spares it a second read.
        inizio = tripsheets::InizioNumerazione();
    } catch (...) {
        ErroreImpostazioni(App(), std::current_exception());
        return;
    }
    auto numerazione = std::make_unique<TfrmNumerazione>(App(), this);
    numerazione->ImpostaChiamante("fogli");
    numerazione->ImpostaInizio(inizio);
    numerazione->SetCaption(" Impostazione inizio numerazione Fogli di Marcia");
    numerazione->ShowModal();
}

void TfrmFogli::impConduttoreClick() {
    // The chosen driver comes back through ConduttoreFoglioRichiamato, with this window as the
    // target.
    auto trova = std::make_unique<TfrmTrovaAnagrafica>(App(), this, this);
    trova->ImpostaChiamante("fogli");
    trova->ShowModal();
}

void TfrmFogli::cmdGuidaClick() {
    ShowHelpTopic(*this, "App Gestione Fogli di Marcia", "tripsheets/Fogli.help");
}

void TfrmFogli::cmdEsciClick() {
    Close();
}
