// The program: every window of the system, created once in its fixed order,
// drawn by the Qt backend until the application is terminated. It does not
// start from a place that other accounts may change, nor without its data
// folder (the default one it makes, and a new one gets the first-access
// password store), nor without a display: it says why, on the standard
// error and, when it can show one, in a box.
#include "platform/qt/Backend.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Application.h"
#include "shell/Posto.h"
#include "shell/PrimoAvvio.h"
#include "shell/WindowSet.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

int Rifiuta(const std::string& motivo, bool riquadro) {
    std::fprintf(stderr, "%s\n", motivo.c_str());
    std::fflush(stderr);
    if (riquadro) qtbackend::ShowStartupError(motivo);
    return 1;
}

} // namespace

int main() {
    // The data folder is chosen while the folder the program was started in
    // is still the current one (a relative DORNEVAL_HOME counts from it);
    // then, before any library looks for anything, the program leaves it.
    std::string motivo;
    try {
        const rtl::DataFolderChoice& dati = rtl::ChosenDataFolder();
        EntraNellaCartellaPersonale();
        motivo = MotivoRifiutoAvvio(rtl::ProgramFile(), dati);
        if (motivo.empty()) motivo = PrimoAvvio(dati);
    } catch (const std::exception& e) {
        EntraNellaCartellaPersonale();
        motivo = std::string("Dorneval non viene avviato: ") + e.what();
    }
    const std::string senzaSchermo = qtbackend::WhyNoDisplay();
    if (!motivo.empty()) return Rifiuta(motivo, senzaSchermo.empty());
    if (!senzaSchermo.empty()) return Rifiuta(senzaSchermo, false);
    ui::Application app;
    WindowSet windows(app);
    return qtbackend::Run(app);
}
