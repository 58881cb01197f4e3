// The program installed as ./run.sh installs it, by one account of a group
// that shares its data folder as the README says; the other account tries
// every way to have his code run by the first: replacing the program,
// renaming its folder, planting plugins and a qt.conf where Qt might look.
// The program is the real one, started as the desktop's menu starts it, on
// Qt's offscreen platform; the plugin planted records every process that
// loads it. Run as root (CI is), with accounts of the test's own; skipped,
// saying why, where they cannot be made.
#include "tests/support/Accounts.h"
#include "tests/support/Avviato.h"
#include "tests/support/Bounded.h"
#include "tests/support/FolderContents.h"
#include "tools/install/Install.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ts::Avviato;
using ts::Leggi;

const std::string kProgramma = DORNEVAL_PROGRAM;              // the program the test build made
const std::string kPlugin = DORNEVAL_PLUGIN;                  // the recording plugin planted
const std::string kPluginControllo = DORNEVAL_CONTROL_PLUGIN; // the same, of another key
const std::string kPluginQt = DORNEVAL_QT_PLUGINS;            // Qt's own plugins
const std::string kRifiuto = "Dorneval non viene avviato: ";

// The kinds of plugin whose folders Qt searched beside the program.
const char* const kTipi[] = {"accessiblebridge", "platforms", "platformthemes", "styles", "imageformats"};

// The plugin `plugin` copied into `folder`/<kind>/ for every kind.
void Pianta(const std::string& folder, const std::string& plugin = kPlugin) {
    for (const char* tipo : kTipi) {
        fs::create_directories(folder + tipo);
        fs::copy_file(plugin, folder + tipo + "/libregistra.so", fs::copy_options::overwrite_existing);
    }
}

// A qt.conf in `folder` that moves Qt's plugins to `plugins`, made there:
// Qt's own plugins (linked), and the planted one for accessibility, so that
// a program that follows it starts as usual and loads the planted plugin.
void PiantaQtConf(const std::string& folder, const std::string& plugins) {
    fs::create_directories(plugins + "accessiblebridge");
    fs::copy_file(kPlugin, plugins + "accessiblebridge/libregistra.so", fs::copy_options::overwrite_existing);
    for (const auto& e : fs::directory_iterator(kPluginQt))
        if (e.path().filename() != "accessiblebridge" && !fs::exists(plugins + e.path().filename().string()))
            fs::create_directory_symlink(e.path(), plugins + e.path().filename().string());
    std::ofstream(folder + "qt.conf") << "[Paths]\nPlugins=" << plugins << "\n";
}

// The lines of the record: who loaded the plugin, from where.
std::set<std::string> Caricati(const std::string& record) {
    std::set<std::string> lines;
    std::istringstream in(Leggi(record));
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

// The command of the desktop entry's Exec line, as GLib splits it.
std::vector<std::string> Comando(const std::string& entry) {
    GKeyFile* file = g_key_file_new();
    std::vector<std::string> command;
    if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        gchar** argv = nullptr;
        if (exec && g_shell_parse_argv(exec, nullptr, &argv, nullptr)) {
            command.assign(argv, argv + g_strv_length(argv));
            g_strfreev(argv);
        }
        g_free(exec);
    }
    g_key_file_free(file);
    return command;
}

class InstallazioneCondivisa : public ::testing::Test {
protected:
    void SetUp() override {
        if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
        ASSERT_FALSE(base.path.empty());
        ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
        for (const std::string& place : {base.path, kProgramma, kPlugin, kPluginControllo})
            if (const std::string why = ts::UnreachableByOthers(place); !why.empty()) GTEST_SKIP() << why;
        utente = utenti.User(0);
        estraneo = utenti.User(1);
        gruppo = utenti.Group();
        registro = base.path + "registro";
        std::ofstream(registro).close();
        ASSERT_EQ(::chmod(registro.c_str(), 0666), 0);
        controllo = base.path + "controllo/";
        Pianta(controllo, kPluginControllo);
    }

    // The environment the program is started with: Qt's offscreen platform,
    // the record, and the control folder of plugins in QT_PLUGIN_PATH, the
    // one place besides Qt's own that Qt should search.
    std::vector<std::string> Ambiente(const std::string& home) const {
        return {"HOME=" + home, "QT_QPA_PLATFORM=offscreen", "DORNEVAL_TEST_RECORD=" + registro,
                "QT_PLUGIN_PATH=" + controllo};
    }
    // The record's line of the control plugin loaded by the user.
    std::string Controllo() const {
        return std::to_string(utente) + " " + controllo + "accessiblebridge/libregistra.so";
    }

    ts::Accounts utenti{2};
    ts::CartellaPrivata base;
    uid_t utente = 0, estraneo = 0;
    gid_t gruppo = 0;
    std::string registro, controllo;
};

} // namespace

// The user installs and shares the data folder; the co-user can neither
// replace the program the user's menu entry starts nor rename its folder,
// nor put anything beside it; the plugins and qt.conf he plants in the data
// folder, and those planted (by root) beside the program, are never loaded
// when the user starts the program from the menu. Only the control plugin,
// named in QT_PLUGIN_PATH, is: the search for plugins did run.
TEST_F(InstallazioneCondivisa, NoCoUserRunsHisCodeAsTheUser) {
    const std::string casa = base.path + "casa/";
    const std::string dati = casa + "Dorneval/";
    fs::create_directories(casa);
    ASSERT_EQ(::chown(casa.c_str(), utente, gruppo), 0);
    ts::Bounded([&] {
        ts::BecomeUser(utente, gruppo, 022);
        setenv("HOME", casa.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        std::string avvisi;
        install::Install(kProgramma, dati, avvisi);
        // Shared as the README says.
        const std::string condividi = "chgrp -R " + std::to_string(gruppo) + " '" + dati +
                                      "' && chmod -R g+rwX '" + dati + "' && find '" + dati +
                                      "' -type d -exec chmod g+s {} +";
        EXPECT_EQ(ts::RunProgram({"sh", "-c", condividi}), 0);
    });
    const std::string cartella = casa + ".local/share/dorneval/";
    const std::string programma = cartella + "dorneval";
    const std::string originale = Leggi(programma);
    ASSERT_EQ(originale, Leggi(kProgramma));

    ts::Bounded([&] {
        ts::BecomeUser(estraneo, gruppo, 022);
        EXPECT_NE(::rename(programma.c_str(), (cartella + "vero").c_str()), 0);
        EXPECT_NE(::unlink(programma.c_str()), 0);
        EXPECT_EQ(::open(programma.c_str(), O_WRONLY), -1);
        EXPECT_NE(::rename(cartella.c_str(), (casa + ".local/share/altro").c_str()), 0);
        EXPECT_NE(::rename((casa + ".local").c_str(), (casa + "altro").c_str()), 0);
        EXPECT_NE(::mkdir((cartella + "accessiblebridge").c_str(), 0777), 0);
        EXPECT_NE(::symlink(dati.c_str(), (cartella + "platforms").c_str()), 0);
        std::ofstream conf(cartella + "qt.conf");
        EXPECT_FALSE(conf.is_open());
        // What the co-user may do: plant in the data folder.
        Pianta(dati);
        PiantaQtConf(dati, dati + "estranei/");
    });
    // Beside the program, where only root could: nothing there is loaded
    // either.
    Pianta(cartella);
    PiantaQtConf(cartella, base.path + "estranei/");

    const std::vector<std::string> comando = Comando(casa + ".local/share/applications/dorneval.desktop");
    ASSERT_EQ(comando, (std::vector<std::string>{"/usr/bin/env", "DORNEVAL_HOME=" + dati, programma}));
    Avviato avviato(comando, utente, gruppo, casa, Ambiente(casa));
    ASSERT_TRUE(avviato.Partito());
    const bool caricato = avviato.Attendi([&] { return Caricati(registro).contains(Controllo()); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    avviato.Ferma();
    ASSERT_TRUE(caricato) << "the control plugin was never loaded:\n" << avviato.Errori();
    EXPECT_EQ(Caricati(registro), std::set<std::string>{Controllo()}) << avviato.Errori();
    EXPECT_EQ(avviato.Errori().find(kRifiuto), std::string::npos) << avviato.Errori();
    EXPECT_EQ(Leggi(programma), originale);
}

// The program copied into a data folder shared as the README says (the old
// way to install it, its file writable by the group too, or only its folder)
// and started from there does not start: it says why and where to install
// it instead, and loads nothing from that folder.
TEST_F(InstallazioneCondivisa, RefusesToStartFromASharedFolder) {
    const std::string dati = base.path + "dati/";
    const std::string programma = dati + "dorneval";
    fs::create_directories(dati);
    ASSERT_EQ(::chown(dati.c_str(), utente, gruppo), 0);
    ASSERT_EQ(::chmod(dati.c_str(), 02775), 0);
    fs::copy_file(kProgramma, programma);
    ASSERT_EQ(::chown(programma.c_str(), utente, gruppo), 0);
    Pianta(dati);
    const struct {
        mode_t modo;
        std::string motivo;
    } casi[] = {
        {0775, "il file del programma \"" + programma + "\" può essere modificato anche da altri utenti"},
        {0755, "il programma \"" + programma + "\" si trova nella cartella \"" +
                   dati.substr(0, dati.size() - 1) + "\", in cui possono scrivere anche altri utenti"},
    };
    for (const auto& c : casi) {
        ASSERT_EQ(::chmod(programma.c_str(), c.modo), 0);
        Avviato avviato({programma}, utente, gruppo, dati, Ambiente(dati));
        ASSERT_TRUE(avviato.Partito());
        const bool detto =
            avviato.Attendi([&] { return avviato.Errori().find("DORNEVAL_HOME.") != std::string::npos; });
        avviato.Ferma();
        ASSERT_TRUE(detto) << avviato.Errori();
        const std::string& errori = avviato.Errori();
        EXPECT_EQ(errori.rfind(kRifiuto + c.motivo + ".", 0), 0u) << errori;
        EXPECT_NE(errori.find("Installare il programma in una cartella in cui possa scrivere solo il suo "
                              "proprietario"),
                  std::string::npos)
            << errori;
    }
    for (const std::string& line : Caricati(registro))
        EXPECT_EQ(line.find(dati), std::string::npos) << line;
}
