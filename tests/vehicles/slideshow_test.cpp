// The slide show under advanced time, and the photo zoom.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/Archive.h"
#include "common/Records.h"
#include "platform/image/Image.h"
#include "platform/rtl/Files.h"
#include "tests/support/Drawing.h"
#include "tests/support/FileMessages.h"
#include "tests/support/Harness.h"
#include "tests/support/PeakMemory.h"
#include "vehicles/Slideshow_Automezzi.h"
#include "vehicles/Zoom.h"

namespace {

// Adds quanti records that differ only in Targa (AA000AA, AA001AA, ...); the one record is reused,
// and the archive is reopened for each write.
void ScriviVeicoli(int quanti) {
    common::Record r(common::TAutomezzoRec);
    for (int i = 0; i < quanti; ++i) {
        r.Set("Targa", "AA00" + std::to_string(i) + "AA");
        common::Archivio(rtl::DataPath("Parco_Automezzi.pro"), common::TAutomezzoRec).Scrivi("", r);
    }
}

void ScriviFoto(int numero, int larghezza, int altezza) {
    // The photo of record numero goes to Autoparco/Scheda_Veicolo_numero.jpg in a folder made
    // first; its width is what Mostrata reports, so the tests pick widths that tell photos apart.
    rtl::CreateFolders(rtl::DataPath("Autoparco"));
    img::SaveJpeg(ts::Filled(larghezza, altezza, 0xFF3366CC),
                  rtl::DataPath("Autoparco/Scheda_Veicolo_" + std::to_string(numero) + ".jpg"));
}

// Width of the picture shown, 0 for the placeholder.
int Mostrata(TfrmSlideshow_Automezzi& w) {
    // The placeholder is told by pointer identity, not by content; -1 marks no picture at all,
    // apart from the placeholder's 0.
    if (w.imgFoto.Bitmap() == w.imgBianco.Bitmap()) return 0;
    return w.imgFoto.Bitmap() ? w.imgFoto.Bitmap()->width : -1;
}

TEST(SlideShow, ShowsEveryPhotoInRecordOrderAndStartsAgain) {
    ts::Harness h;
    ScriviVeicoli(3);
    ScriviFoto(1, 40, 20);
    ScriviFoto(3, 30, 30); // record 2 has no photo
    TfrmSlideshow_Automezzi w(h.app);
    w.Show();
    // Before the first tick the show already runs its timer and shows the placeholder.
    EXPECT_TRUE(w.Timer.Enabled());
    ASSERT_NE(w.imgBianco.Bitmap(), nullptr);
    EXPECT_EQ(Mostrata(w), 0);

    struct Passo {
        std::string posizione;
        int foto;
    };
    // Each 6000 ms advance moves one record: 1, then 2 with no photo and so the placeholder, then
    // 3, then position 0, where the last photo, 30 wide, stays shown, then 1 again.
    const Passo attesi[] = {{"1", 40}, {"2", 0}, {"3", 30}, {"0", 30}, {"1", 40}, {"2", 0}};
    for (const Passo& p : attesi) {
        h.Advance(6000);
        EXPECT_EQ(w.lblPosizione.Text(), p.posizione);
        EXPECT_EQ(Mostrata(w), p.foto) << p.posizione;
    }
    h.Click(w.imgFoto);
    EXPECT_FALSE(w.Visible());
    // Once closed, the show stops moving: the label stays at the last position, 2.
    h.Advance(6000);
    EXPECT_EQ(w.lblPosizione.Text(), "2");
}

// Another account's sparse file of a GiB in place of a vehicle's photo
// shows as the placeholder, without being read: read whole, it held every
// account's slide show for 15-29 s and took 1.3 GB. The memory bound is
// generous; the file is refused before a byte of it is read.
TEST(SlideShow, AFileOfAGibInPlaceOfAPhotoShowsThePlaceholderAtOnce) {
    ts::Harness h;
    ScriviVeicoli(2);
    const std::string grande = rtl::DataPath("Autoparco/Scheda_Veicolo_1.jpg");
    rtl::CreateFolders(rtl::DataPath("Autoparco"));
    rtl::WriteWholeFile(grande, "\xFF\xD8\xFF\xE0");
    // truncate makes a sparse file of 2^30 bytes that starts like a JPEG without taking that space
    // on disk.
    ASSERT_EQ(::truncate(grande.c_str(), off_t(1) << 30), 0);
    ScriviFoto(2, 40, 20);
    TfrmSlideshow_Automezzi w(h.app);
    w.Show();

    // Taken after Show, so only the tick that meets the large file is measured against the 100 MiB
    // bound.
    const ts::PeakMemory memoria;
    h.Advance(6000);
    EXPECT_EQ(w.lblPosizione.Text(), "1");
    EXPECT_EQ(Mostrata(w), 0);
    EXPECT_LT(memoria.Growth(), std::uint64_t(100) << 20);
    h.Advance(6000);
    EXPECT_EQ(Mostrata(w), 40);
}

TEST(SlideShow, MissingPhotoFolderIsCreated) {
    ts::Harness h;
    ScriviVeicoli(1);
    TfrmSlideshow_Automezzi w(h.app);
    w.Show();
    h.Advance(6000);
    EXPECT_EQ(Mostrata(w), 0);
    // The tick that finds no photo also creates the missing Autoparco folder.
    EXPECT_TRUE(rtl::FolderExists(h.DataFolder() + "Autoparco"));
}

TEST(SlideShow, EmptyArchiveEndsTheShow) {
    ts::Harness h;
    TfrmSlideshow_Automezzi w(h.app);
    w.Show();
    // The first tick comes at 6000 ms, so at 5999 nothing has happened yet.
    h.Advance(5999);
    EXPECT_TRUE(w.Visible());
    h.ExpectMessage(ui::DialogType::Information, "L'archivio non contiene nessuna scheda.");
    h.Advance(1);
    EXPECT_FALSE(w.Visible());
    EXPECT_FALSE(w.Timer.Enabled());
    EXPECT_EQ(w.lblPosizione.Text(), "");
    // The show creates the missing archive as an empty file before finding it has no record.
    EXPECT_TRUE(rtl::FileExists(h.DataFolder() + "Parco_Automezzi.pro"));
}

// Records whether the show's timer runs while each message is open.
struct HarnessConTimer : ts::Harness {
    // Set to the show's timer after construction; while it is null, no state is recorded.
    ui::Timer* timer = nullptr;
    std::vector<bool> attivoDuranteMessaggio;
    // Records the timer's state as each message opens, then lets the base harness answer as
    // expected.
    ui::Answer Message(ui::DialogType type, const std::string& text, ui::Buttons buttons) override {
        if (timer) attivoDuranteMessaggio.push_back(timer->Enabled());
        return ts::Harness::Message(type, text, buttons);
    }
};

TEST(SlideShow, AccessFailureIsReportedWithTheShowPaused) {
    HarnessConTimer h;
    rtl::CreateFolders(h.DataFolder() + "Parco_Automezzi.pro"); // cannot be opened as an archive
    TfrmSlideshow_Automezzi w(h.app);
    h.timer = &w.Timer;
    w.Show();
    const std::string accesso = ts::NonUnFile(ts::kAccessoArchivio, h.DataFolder() + "Parco_Automezzi.pro");
    h.ExpectMessage(ui::DialogType::Error, accesso);
    h.Advance(6000);
    h.ExpectMessage(ui::DialogType::Error, accesso);
    h.Advance(6000);
    // The timer is off while each message is open and running again afterwards, and the window
    // stays shown.
    EXPECT_EQ(h.attivoDuranteMessaggio, (std::vector<bool>{false, false}));
    EXPECT_TRUE(w.Timer.Enabled());
    EXPECT_TRUE(w.Visible());
}

TEST(PhotoZoom, ShowsThePictureItIsGivenAndClosesOnAClick) {
    ts::Harness h;
    h.app.SetScreenSize(1280, 800);
    TfrmZoom w(h.app);
    auto foto = std::make_shared<const img::Bitmap>(ts::Filled(50, 25, 0xFF00FF00));
    w.imgFoto.SetBitmap(foto);
    w.Show();
    EXPECT_EQ(w.imgFoto.Bitmap(), foto);
    // The zoom image is sized from the screen: with 1280 x 800 it is 1220 x 710.
    EXPECT_EQ(w.imgFoto.Width(), h.app.ScreenWidth() - 60);
    EXPECT_EQ(w.imgFoto.Height(), h.app.ScreenHeight() - 90);
    h.Click(w.imgFoto);
    EXPECT_FALSE(w.Visible());
    // Shown again, it also closes on a click on the container.
    w.Show();
    h.Click(w.panContainer);
    EXPECT_FALSE(w.Visible());
}

} // namespace
