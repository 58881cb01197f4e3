/*
 * Opens help windows for a title and a text, either given directly or read from an embedded help
 * topic. Each window is owned by its caller and destroyed when its modal run returns, and the
 * window gets the quoted manual path through Manuale.
 */
#include "common/Guida.h"

#include <filesystem>
#include <memory>

#include "common/HelpText.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Resources.h"

TfrmGuida* frmGuida = nullptr;

namespace {

// The program's manual (never in the data folder, which other accounts may
// share), passed whole: the path may hold blanks.
std::string Manuale() {
    return "\"" + PercorsoManuale(rtl::ProgramFolder(), rtl::ProgramInstalled()) + "\"";
}

} // namespace

std::string PercorsoManuale(const std::string& programFolder, bool installed) {
    if (!installed) return programFolder + "Guida.pdf";
    // For "/usr/bin/" the joined "/usr/bin/../share/dorneval/Guida.pdf" normalizes to
    // "/usr/share/dorneval/Guida.pdf".
    return (std::filesystem::path(programFolder) / "../share/dorneval/Guida.pdf").lexically_normal().string();
}

TfrmGuida::TfrmGuida(ui::Application& app, ui::Form* owner)
    : common::TfrmLink(app, owner, "common/Guida.layout", "imgPDF", Manuale), controls::Guida(this) {
    OnShow = [this] { FormShow(); };
}

void TfrmGuida::FormShow() {
    SetSize(676, 598);
}

void TfrmGuida::ImpostaArgomento(const std::string& titolo, const std::string& testo) {
    lblTitolo.SetText(titolo);
    txtGuida.SetText(testo);
}

void ShowHelp(ui::Form& owner, const std::string& title, const std::string& text) {
    auto help = std::make_unique<TfrmGuida>(owner.App(), &owner);
    help->ImpostaArgomento(title, text);
    help->ShowModal();
}

void ShowHelpTopic(ui::Form& owner, const std::string& title, std::string_view resource) {
    std::string text;
    // The topic is looked up first, so LoadHelpTopic is called only when the resource exists; a
    // missing topic shows the title with an empty text.
    if (res::Find(resource)) text = LoadHelpTopic(resource).Text();
    ShowHelp(owner, title, text);
}
