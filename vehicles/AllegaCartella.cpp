/*
 * Runs the attachments dialog: three rows, each with a file-name edit, a description edit and an
 * Open button. Browsing copies the chosen file into the attachments folder under a cleaned name.
 * Open starts the stored file only when its name cannot leave that folder. Apply trims the three
 * pairs and hands them to the caller's RitornoAllegaCartella, then closes, but only when lblMemory
 * reads "anagrafica" or "autoparco" and a return object was given. Leggi and Scrivi move the same
 * three pairs between a caller's labels and Allegati, so a caller fills the dialog through
 * ImpostaAllegati before ShowModal and gets the result back through AllegatiApplicati.
 */
#include "vehicles/AllegaCartella.h"

#include <filesystem>
#include <string_view>

#include "common/Archive.h"
#include "common/OpenURL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Services.h"

TfrmAllegaCartella* frmAllegaCartella = nullptr;

namespace vehicles {

namespace {
// Limit on an attachment name, counted in code points by rtl::Utf8Length, not in bytes.
constexpr std::size_t kCapacitaNome = 250;
} // namespace

std::string CartellaAllegati() {
    // The path always ends in a slash, so a bare file name can be appended to it, as the copy and
    // the Open button both do.
    return rtl::DataPath("Documenti_Allegati") + "/";
}

std::string NomeAllegato(std::string_view path) {
    // Only the last component of the chosen path is kept; the name is then rebuilt one UTF-8 code
    // point at a time, each whole sequence either kept or replaced by a single underscore.
    const std::string file = std::filesystem::path(std::string(path)).filename().string();
    std::string name;
    for (std::size_t pos = 0; pos < file.size();) {
        const std::size_t start = pos;
        const char32_t c = rtl::Utf8Next(file, pos);
        const std::string one = file.substr(start, pos - start);
        const bool forbidden =
            c < 32 || std::u32string_view(U"\\:*?\"<>|").find(c) != std::u32string_view::npos;
        // A code point that CP1252 cannot hold comes back from the conversion as "?" and is
        // replaced too; for example "a:b.txt" becomes "a_b.txt".
        name += (forbidden || rtl::Utf8ToCp1252(one) == "?") ? std::string("_") : one;
    }
    name = rtl::Trim(name);
    // Over the limit the extension is kept and the rest is cut: a 260-point name ending in ".pdf"
    // keeps its first 246 points, loses trailing blanks and gets ".pdf" back, so 250 at most; an
    // extension of 250 points or more is dropped and the name is cut to 250.
    if (rtl::Utf8Length(name) > kCapacitaNome) {
        std::string ext = std::filesystem::path(name).extension().string();
        if (rtl::Utf8Length(ext) >= kCapacitaNome) ext.clear();
        name = rtl::Utf8Left(name, kCapacitaNome - rtl::Utf8Length(ext));
        name = rtl::TrimRight(name) + ext;
    }
    return name;
}

// Accepts a name only when, once trimmed, it is not empty, "." or "..", and holds no slash or
// backslash, so it can only name an entry directly inside the attachments folder.
bool AllegatoApribile(std::string_view name) {
    const std::string n = rtl::Trim(name);
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
           n.find('\\') == std::string::npos;
}

} // namespace vehicles

TfrmAllegaCartella::TfrmAllegaCartella(ui::Application& app, ui::Form* owner, RitornoAllegaCartella* ritorno)
    : ui::Form(app, owner, "vehicles/AllegaCartella.layout"), controls::AllegaCartella(this),
      ritorno_(ritorno), blocchi_{{{&txtFile01, &txtDesc01, &btnApri01},
                                   {&txtFile02, &txtDesc02, &btnApri02},
                                   {&txtFile03, &txtDesc03, &btnApri03}}} {
    ui::Picture* cancella[] = {&imgCancella01, &imgCancella02, &imgCancella03};
    ui::Button* sfoglia[] = {&btnSfoglia01, &btnSfoglia02, &btnSfoglia03};
    for (std::size_t i = 0; i < blocchi_.size(); ++i) {
        const Blocco* b = &blocchi_[i];
        // Each handler captures the address of its own block, so the three rows share one set of
        // handler bodies, told apart only by the block they receive.
        b->txtFile->OnChange = [this, b] { txtFileChange(*b); };
        sfoglia[i]->OnClick = [this, b] { btnSfogliaClick(*b); };
        b->btnApri->OnClick = [this, b] { btnApriClick(*b); };
        cancella[i]->OnClick = [this, b] { imgCancellaClick(*b); };
    }
    btnApplica.OnClick = [this] { btnApplicaClick(); };
    btnAnnulla.OnClick = [this] { btnAnnullaClick(); };
}

void TfrmAllegaCartella::txtFileChange(const Blocco& b) {
    // Open is enabled only while the file name holds something besides blanks.
    b.btnApri->SetEnabled(!rtl::Trim(b.txtFile->Text()).empty());
}

void TfrmAllegaCartella::btnSfogliaClick(const Blocco& b) {
    ui::FileDialogRequest dlgFile;
    dlgFile.title = "Selezionare il file da allegare:";
    dlgFile.filter = "Tutti i file (*.*)|*";
    const auto chosen = ui::OpenFileDialog(dlgFile);
    if (!chosen) return;
    const std::string previous = b.txtFile->Text();
    try {
        const std::string name = vehicles::NomeAllegato(*chosen);
        // The edit shows the new name before the copy; a refusal to overwrite leaves it naming the
        // file already in the folder under that name, and a DataError puts back the previous name.
        b.txtFile->SetText(name);
        rtl::CreateFolders(vehicles::CartellaAllegati());
        const std::string destination = vehicles::CartellaAllegati() + name;
        std::error_code ec;
        if (std::filesystem::equivalent(*chosen, destination, ec)) return; // already the attached copy
        if (rtl::FileExists(destination) &&
            ui::MessageDlg(
                "Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso "
                "nome.\r\n\r\nSi vuole sovrascrivere il file esistente?",
                ui::DialogType::Confirmation, ui::Buttons::YesNo) == ui::Answer::No)
            return;
        rtl::CopyFile(*chosen, destination);
    } catch (const rtl::DataError& e) {
        // Nothing was attached: the block names what it named before, and
        // the user is told.
        b.txtFile->SetText(previous);
        ui::MessageDlg(common::MessaggioAccesso(e, vehicles::kMsgCopiaAllegato), ui::DialogType::Warning,
                       ui::Buttons::OK);
    }
}

void TfrmAllegaCartella::btnApriClick(const Blocco& b) {
    const std::string name = rtl::Trim(b.txtFile->Text());
    if (!vehicles::AllegatoApribile(name)) return;
    TMisc::Open("\"" + vehicles::CartellaAllegati() + name + "\"");
}

void TfrmAllegaCartella::imgCancellaClick(const Blocco& b) {
    // Only the file name is cleared; the description stays as typed.
    b.txtFile->SetText("");
}

RitornoAllegaCartella::Allegati RitornoAllegaCartella::Leggi(const std::array<const ui::Label*, 3>& file,
                                                             const std::array<const ui::Label*, 3>& desc) {
    Allegati allegati;
    for (std::size_t i = 0; i < file.size(); ++i) {
        // Both texts are trimmed on reading; Scrivi writes them back exactly as they are.
        allegati.file[i] = rtl::Trim(file[i]->Text());
        allegati.desc[i] = rtl::Trim(desc[i]->Text());
    }
    return allegati;
}

void RitornoAllegaCartella::Scrivi(const Allegati& allegati, const std::array<ui::Label*, 3>& file,
                                   const std::array<ui::Label*, 3>& desc) {
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i]->SetText(allegati.file[i]);
        desc[i]->SetText(allegati.desc[i]);
    }
}

void TfrmAllegaCartella::ImpostaAllegati(const RitornoAllegaCartella::Allegati& allegati) {
    for (std::size_t i = 0; i < blocchi_.size(); ++i) {
        blocchi_[i].txtFile->SetText(allegati.file[i]);
        blocchi_[i].txtDesc->SetText(allegati.desc[i]);
    }
}

void TfrmAllegaCartella::btnApplicaClick() {
    // Another tag hands nothing back and leaves the dialog open.
    const std::string tag = rtl::Trim(lblMemory.Text());
    if ((tag != "anagrafica" && tag != "autoparco") || !ritorno_) return;
    RitornoAllegaCartella::Allegati allegati;
    for (std::size_t i = 0; i < blocchi_.size(); ++i) {
        allegati.file[i] = rtl::Trim(blocchi_[i].txtFile->Text());
        allegati.desc[i] = rtl::Trim(blocchi_[i].txtDesc->Text());
    }
    // The caller receives the three trimmed pairs before the dialog closes.
    ritorno_->AllegatiApplicati(allegati);
    Close();
}

void TfrmAllegaCartella::btnAnnullaClick() {
    Close();
}
