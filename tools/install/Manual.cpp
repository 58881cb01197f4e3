// The manual "Guida.pdf": every embedded help topic, by chapters.
#include "common/HelpText.h"
#include "tools/install/Install.h"
#include "tools/install/ManualPdf.h"

namespace install {

void InstallManual(const std::string& folder) {
    const std::string path = folder + "Guida.pdf";
    WriteForOwnerAlone(path, 0644, [&] { WriteManualPdf("Guida di Dorneval", HelpChapters(), path); });
}

} // namespace install
