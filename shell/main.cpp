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

int main() {
    const std::string motivo = MotivoRifiutoAvvio(rtl::ProgramFile(), rtl::ChosenDataFolder());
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
