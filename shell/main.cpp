// The program: every window of the system, created once in its fixed order,
// drawn by the Qt backend until the application is terminated. It does not
// start from a place that other accounts may change, nor without its data
// folder: it says why, in a box and on the standard error.
#include "platform/qt/Backend.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Application.h"
#include "shell/Posto.h"
#include "shell/WindowSet.h"

#include <cstdio>
#include <exception>
#include <string>

int main() {
    // The data folder is chosen while the folder the program was started in
    // is still the current one (a relative DORNEVAL_HOME counts from it);
    // then, before any library looks for anything, the program leaves it.
    std::string motivo;
    try {
        const rtl::DataFolderChoice& dati = rtl::ChosenDataFolder();
        EntraNellaCartellaPersonale();
        motivo = MotivoRifiutoAvvio(rtl::ProgramFile(), dati);
    } catch (const std::exception& e) {
        EntraNellaCartellaPersonale();
        motivo = std::string("Dorneval non viene avviato: ") + e.what();
    }
    if (!motivo.empty()) {
        std::fprintf(stderr, "%s\n", motivo.c_str());
        std::fflush(stderr);
        qtbackend::ShowStartupError(motivo);
        return 1;
    }
    ui::Application app;
    WindowSet windows(app);
    return qtbackend::Run(app);
}
