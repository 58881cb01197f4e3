// The password store and the settings are small files. One of a gibibyte,
// as a co-user could leave in a shared data folder (a sparse file, which
// takes no room on the disk), is refused by the window that reads it as the
// unreadable file of its kind, before it is read: the refusal reads none of
// it and takes no memory for it, and nothing is written back into it.
#include "shell_fixture.h"

#include "shell/Avvio.h"
#include "tests/support/Bounded.h"
#include "tests/support/FileMessages.h"
#include "tests/support/ShellMessages.h"
#include "tripsheets/Fogli.h"
#include "tripsheets/Numerazione.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using ts::kLetturaPassword;
using ts::kModificaPassword;

constexpr off_t kGiB = off_t(1) << 30;
// What a refusal may read and take in all, far below the file's size: the
// windows read their layouts and the system's files meanwhile.
constexpr long long kPoco = 16ll << 20;

// What the file is on the disk: a write, a replacement or growth changes it.
struct Impronta {
    ino_t ino;
    off_t size;
    blkcnt_t blocks;
    timespec mtime;
    bool operator==(const Impronta& o) const {
        return ino == o.ino && size == o.size && blocks == o.blocks && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};
Impronta ImprontaDi(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_size, st.st_blocks, st.st_mtim};
}

// The bytes this process has read through read() and the like
// (/proc/self/io's rchar); -1 where the system does not count them.
long long Letti() {
    std::ifstream io("/proc/self/io");
    std::string chiave;
    long long valore;
    while (io >> chiave >> valore)
        if (chiave == "rchar:") return valore;
    return -1;
}

// The peak of this process's resident memory, in bytes.
long long Picco() {
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    return static_cast<long long>(uso.ru_maxrss) * 1024;
}

// What a step reads and how much its process's peak memory grows.
struct Lavoro {
    long long letti, memoria;
};
Lavoro Misura(const std::function<void()>& passo) {
    const long long letti = Letti(), picco = Picco();
    passo();
    return {letti < 0 ? -1 : Letti() - letti, Picco() - picco};
}

// `testo` written over what the file holds, in place. (A file of a GiB
// replaced by the program is removed on a thread of its own, which a test's
// fork must not meet.)
void Scrivi(const std::string& path, const std::string& testo) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << testo;
}

// A file of a gibibyte that takes no room: `inizio`, then a hole.
void Gonfia(const std::string& path, const std::string& inizio) {
    Scrivi(path, inizio);
    ASSERT_EQ(::truncate(path.c_str(), kGiB), 0) << path;
}

class FileGrandi : public ShellTest {
protected:
    std::string Impostazioni() const { return h.DataFolder() + "Fogli_di_Marcia.ini"; }

    // The refusal of the settings to be read or written ("leggere",
    // "scrivere"), as the trip-sheet window shows it.
    std::string TroppoGrande(const std::string& azione) const {
        return "Impossibile " + azione + " il file \"" + Impostazioni() +
               "\".\nIl file è troppo grande (oltre 256 KiB) per essere un file di questo tipo.";
    }

    // Fails the test unless `lavoro` read and took little.
    static void Poco(const Lavoro& lavoro, const char* cosa) {
        if (lavoro.letti >= 0) {
            EXPECT_LT(lavoro.letti, kPoco) << cosa << ": bytes read";
        }
        EXPECT_LT(lavoro.memoria, kPoco) << cosa << ": memory taken";
    }
};

// The measure sees a file read: reading a part of such a file whole counts
// its bytes.
TEST_F(FileGrandi, TheMeasureSeesAFileRead) {
    Gonfia(StorePath(), "[Accesso]\r\n");
    std::vector<char> parte(std::size_t(4) * kPoco);
    const Lavoro lavoro = Misura([&] {
        const int fd = ::open(StorePath().c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        std::size_t letti = 0;
        ssize_t n;
        while (letti < parte.size() && (n = ::read(fd, parte.data() + letti, parte.size() - letti)) > 0)
            letti += std::size_t(n);
        ::close(fd);
    });
    if (lavoro.letti < 0) GTEST_SKIP() << "this system does not count the bytes a process reads";
    EXPECT_GE(lavoro.letti, 4 * kPoco);
}

// The login and the change of password refuse a store of a gibibyte as a
// store they cannot read, naming it and its bound: nobody comes in, and the
// store is left as it is.
TEST_F(FileGrandi, APasswordStoreOfAGibibyteLetsNobodyInAndIsLeftAsItIs) {
    const std::string troppoGrande =
        "Il file è troppo grande (oltre 256 KiB) per essere un file di questo tipo.";
    Gonfia(StorePath(), "[Accesso]\r\nValore=" + EncodePassword("DORNEVAL") + "\r\n");
    const Impronta prima = ImprontaDi(StorePath());
    ts::Bounded([&] {
        h.Type(*frmPassword, "DORNEVAL");
        h.ExpectShowMessage(ts::Fallito(kLetturaPassword, StorePath(), troppoGrande, ts::kAlSuoPosto));
        Poco(Misura([&] { h.Click(frmPassword->cmdOK); }), "login");
        h.Verify();
        EXPECT_TRUE(frmPassword->Visible());
        EXPECT_FALSE(frmAvvio->Visible());

        h.Click(frmPassword->btnCambiaPassword);
        TfrmCambiaPassword& f = *frmCambiaPassword;
        f.txtPasswordOld.SetText("DORNEVAL");
        f.txtPasswordNew.SetText("NUOVA");
        f.txtConferma.SetText("NUOVA");
        h.ExpectShowMessage(ts::Fallito(kModificaPassword, StorePath(), troppoGrande, ts::kAlSuoPosto));
        Poco(Misura([&] { h.Click(f.cmdOK); }), "change of password");
        h.Verify();
        EXPECT_TRUE(f.Visible());
    });
    EXPECT_TRUE(ImprontaDi(StorePath()) == prima);
}

// The trip-sheet window does not open on settings of a gibibyte. Opened
// while they were small, it and its numbering dialog refuse them once they
// are that large: a new numbering start and a new office are said to fail
// and are not written into the file.
TEST_F(FileGrandi, SettingsOfAGibibyteAreRefusedByTheTripSheetsAndLeftAsTheyAre) {
    const std::string piccole = "[Fogli di Marcia]\r\nUfficio Emittente=Sede\r\n"
                                "[Numerazione Fogli di Marcia]\r\nInizio=100\r\n";
    Scrivi(Impostazioni(), piccole);
    frmFogli->ImpostaAnno("2024");
    frmFogli->Show();
    ASSERT_TRUE(frmFogli->Visible());
    Gonfia(Impostazioni(), piccole);
    const Impronta prima = ImprontaDi(Impostazioni());
    ts::Bounded([&] {
        h.ExpectMessage(ui::DialogType::Error, TroppoGrande("leggere"));
        Poco(Misura([&] { h.Click(frmFogli->cmdNumerazione); }), "numbering dialog"); // it does not open
        h.Verify();

        frmFogli->txtUfficio.SetText("Sede di Bari");
        h.ExpectMessage(ui::DialogType::Error, TroppoGrande("scrivere"));
        Poco(Misura([&] { h.Click(frmFogli->cmdEsci); }), "office");
        h.Verify();

        h.ExpectMessage(ui::DialogType::Error, TroppoGrande("leggere"));
        Poco(Misura([&] { frmFogli->Show(); }), "trip-sheet window");
        h.Verify();
        EXPECT_FALSE(frmFogli->Visible());
    });
    EXPECT_TRUE(ImprontaDi(Impostazioni()) == prima);

    // The numbering dialog opened on the small file.
    Scrivi(Impostazioni(), piccole);
    frmFogli->Show();
    ts::Bounded([&] {
        h.OnModal<TfrmNumerazione>([&](TfrmNumerazione& d) {
            EXPECT_EQ(d.txtInizio.Text(), "100");
            Gonfia(Impostazioni(), piccole);
            const Impronta grande = ImprontaDi(Impostazioni());
            d.txtInizio.SetText("200");
            h.ExpectMessage(ui::DialogType::Error, TroppoGrande("scrivere"));
            Poco(Misura([&] { h.Click(d.btnApplica); }), "numbering start");
            h.Verify();
            EXPECT_TRUE(d.Visible());
            EXPECT_TRUE(ImprontaDi(Impostazioni()) == grande);
            h.Click(d.btnAnnulla);
        });
        h.Click(frmFogli->cmdNumerazione);
    });
}

} // namespace
