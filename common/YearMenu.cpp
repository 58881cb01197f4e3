/*
 * Helpers shared by the year menus: they bind the year edit's keys, preset the current year and
 * the route back at each showing, and check the year chosen on "Apri".
 */
#include "common/YearMenu.h"

#include <cstdio>

#include "common/DataEntry.h"
#include "common/Routines.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Services.h"

namespace common {

void LegaAnno(ui::Edit& txtAnno, ui::Control& apri) {
    txtAnno.OnKeyDown = [&apri](ui::KeyEvent& key) { entry::DigitKeyDown(key, apri); };
}

void MostraMenuAnno(ui::Edit& txtAnno, ui::Label& lblMemory) {
    char anno[16];
    // "%04d" pads to four digits, so year 987 gives "0987".
    std::snprintf(anno, sizeof anno, "%04d", rtl::Today().Year());
    txtAnno.SetText(anno);
    lblMemory.SetText("avvio");
    txtAnno.SetFocus();
}

std::optional<std::string> AnnoScelto(ui::Edit& txtAnno) {
    const std::string& anno = txtAnno.Text();
    // The size counts bytes, but four bytes that are all digits are four characters.
    if (anno.size() == 4 && SoloCifre(anno)) return anno;
    ui::MessageDlg("Attenzione: indicare l'anno solare utilizzando quattro cifre.", ui::DialogType::Warning,
                   ui::Buttons::OKCancel);
    txtAnno.SetFocus();
    return std::nullopt;
}

} // namespace common
