#pragma once
// The numbering start dialog: the number the automatic trip-sheet numbering
// starts from, kept in "Fogli_di_Marcia.ini" for the caller tag "fogli".
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "tripsheets/Numerazione.controls.h"

class TfrmNumerazione : public ui::Form, public controls::Numerazione {
public:
    explicit TfrmNumerazione(ui::Application& app, ui::Form* owner = nullptr);

    // The caller tag, set by the window that opens this one before showing it.
    void ImpostaChiamante(std::string_view chiamante) { lblMemory.SetText(std::string(chiamante)); }
    // The start number stored in the settings, as the opener read it just
    // before: shown for the caller tag "fogli" without reading the file
    // again. Without it the showing reads the file itself, and a failure
    // goes to whoever shows the dialog.
    void ImpostaInizio(std::string inizio) { inizio_ = std::move(inizio); }

private:
    void FormShow();
    void txtInizioExit();
    void btnApplicaClick();

    // The start number as the showing found it in the file (what it showed,
    // when the file could not be read): only a number the user changed is
    // written, so that a change made meanwhile at another workstation stays.
    std::string inizioLetto_;
    std::optional<std::string> inizio_; // handed over by the opener
};

extern TfrmNumerazione* frmNumerazione;
