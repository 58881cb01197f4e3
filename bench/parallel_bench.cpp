// The paths that may run on several threads, each timed serial (one worker)
// against parallel (as many workers as the processors allowed, at most
// four) in one run, with the process pinned by taskset to 1, 2 and 4
// processors: the filtered list (a year of transits read and filtered), the
// sort (the lines of the whole year) and the export's file. A parallel path
// stays only where it gains at least 1.3x on 4 processors and loses nothing
// measurable on 1 or 2 (see bench/README.md, "Threads").
//
//   bench_parallel [folder] [sizes...]      sizes: transits, 100,000 and 1,000,000 by default
//   BENCH_CPUS=4,5,6,7     the processors pinned to: the first one, two and four of them
//   BENCH_ROUNDS=3         fresh processes per mode and processor count (each times 3 runs)
//   BENCH_ONLY=filter,sort,export
//   BENCH_KEEP=1           the data files are left in the folder
//
// Each cell is the median of every timed run (rounds x 3, after one untimed
// run per process), serial and parallel processes taking turns; the spread
// column is the widest (max - min) / median of the cells of the row, the
// noise of the machine meanwhile.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/Bench.h"
#include "bench/Data.h"
#include "common/ListLayout.h"
#include "common/ListSort.h"
#include "common/Records.h"
#include "gate/ExpVisite.h"
#include "gate/Registro.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Parallel.h"
#include "platform/ui/Application.h"
#include "platform/ui/Services.h"

namespace {

const rtl::Date kOggi = *rtl::Date::FromYmd(2024, 12, 13);
constexpr int kTimed = 3;

std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

bool Selected(const std::string& path) {
    const std::string only = Env("BENCH_ONLY", "");
    if (only.empty()) return true;
    for (std::size_t start = 0; start <= only.size();) {
        std::size_t end = only.find(',', start);
        if (end == std::string::npos) end = only.size();
        if (end > start && path.find(only.substr(start, end - start)) != std::string::npos) return true;
        if (end > start && only.substr(start, end - start).find("parallel") != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

// The layout of the gate's lists and a filter that reads only its record:
// the transits entered from July on (about half of the year).
common::FormatoRiga Formato() {
    common::FormatoRiga f(common::TVisitaRec);
    f.Colonna("Veicolo", 30).Testo("  Targa: ").Colonna("Targa", 12).Testo("  ").Colonna("DataEnt", 10);
    f.Testo("  Conduttore: ").Ultima("Conduttore");
    return f;
}
common::FiltroRecord Filtro() {
    const common::FieldRef data = common::TVisitaRec.Field("DataEnt");
    return common::FiltroIndipendente([data](const common::RecordView& r) {
        const auto b = r.Bytes();
        const char* mese = reinterpret_cast<const char*>(b.data() + data.offset + 1 + 3);
        return std::memcmp(mese, "07", 2) >= 0;
    });
}

// The answers of a user who exports and does not open the file.
class Risposte : public ui::Services {
public:
    ui::Answer Message(ui::DialogType, const std::string& text, ui::Buttons) override {
        return text.rfind("L'esportazione", 0) == 0 ? ui::Answer::Yes : ui::Answer::No;
    }
    void ShellOpen(const std::string&, const std::function<void()>&) override {}
};

// One fresh process: runs the path once untimed, then kTimed times, and
// prints each time in ms.
int Child(const std::string& path, const std::string& folder, bool serial) {
    rtl::SetDataFolderForTesting(folder);
    rtl::SetClock({kOggi, {12, 0, 0}});
    if (serial) rtl::SetWorkersForTesting(1);
    const std::string anno = folder + std::to_string(kOggi.Year()) + ".vis";
    std::function<void()> op;
    std::shared_ptr<void> keep;
    if (path == "filter") {
        auto formato = std::make_shared<common::FormatoRiga>(Formato());
        keep = formato;
        op = [formato, anno] {
            common::VociLista voci;
            common::CostruisciVoci(voci, anno, *formato, Filtro(), false);
            if (voci.size() == 0) std::abort();
        };
    } else if (path == "sort") {
        common::VociLista voci;
        common::CostruisciVoci(voci, anno, Formato(), {}, false);
        auto righe = std::make_shared<ui::ListItems>();
        for (std::size_t i = 0; i < voci.size(); ++i)
            righe->push_back(std::string(voci.righe[i]));
        keep = righe;
        op = [righe] {
            const auto ordine = common::OrdineInLista(*righe);
            if (ordine.size() != righe->size()) std::abort();
        };
    } else {
        struct Ambiente {
            Risposte risposte;
            ui::Application app;
            ui::Form main{app};
            TfrmRegistro card{app};
            std::unique_ptr<TfrmExpVisite> e;
            explicit Ambiente(const std::string& anno) {
                app.SetServices(&risposte);
                frmRegistro = &card;
                card.lblFile.SetText(anno);
                card.Show();
                e = std::make_unique<TfrmExpVisite>(app, &card);
                e->ImpostaArchivio(anno);
                e->Show();
            }
            ~Ambiente() {
                e.reset();
                frmRegistro = nullptr;
                app.SetServices(nullptr);
            }
        };
        auto a = std::make_shared<Ambiente>(anno);
        keep = a;
        op = [a] { a->e->cmdEsporta.OnClick(); };
    }
    op();
    for (int i = 0; i < kTimed; ++i) {
        const double start = bench::Now();
        op();
        std::printf("%.1f\n", (bench::Now() - start) * 1000);
    }
    return 0;
}

// Runs a child pinned to `cpus` and gathers its times.
std::vector<double> Run(const std::string& self, const std::string& cpus, const std::string& path,
                        const std::string& folder, bool serial) {
    const std::string cmd = "taskset -c " + cpus + " '" + self + "' --child " + path + " '" + folder + "' " +
                            (serial ? "serial" : "parallel");
    std::vector<double> times;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return times;
    char line[64];
    while (std::fgets(line, sizeof line, p))
        times.push_back(std::atof(line));
    if (::pclose(p) != 0) times.clear();
    return times;
}

// What "parallel" runs for each path.
std::string Nota(const std::string& path) {
    if (path == "filter") return "parts on rtl::InParallel from 1,000,000 records";
    if (path == "sort") return "sample sort on rtl::InParallel from 250,000 lines";
    return "serial only: threaded chunks and writing thread went (commit b6493c0 has them)";
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--child")
        return Child(argv[2], argv[3], argv[4] == std::string("serial"));
    std::string base = Env("TMPDIR", "/tmp");
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::isdigit(static_cast<unsigned char>(argv[i][0])))
            sizes.push_back(std::stoul(argv[i]));
        else
            base = argv[i];
    }
    if (sizes.empty()) sizes = {100000, 1000000};
    std::vector<std::string> cpus;
    {
        const std::string list = Env("BENCH_CPUS", "4,5,6,7");
        std::string acc;
        for (std::size_t start = 0, k = 0; start < list.size() && k < 4; ++k) {
            std::size_t end = list.find(',', start);
            if (end == std::string::npos) end = list.size();
            acc += (acc.empty() ? "" : ",") + list.substr(start, end - start);
            if (k == 0 || k == 1 || k == 3) cpus.push_back(acc);
            start = end + 1;
        }
    }
    const int rounds = std::max(1, std::atoi(Env("BENCH_ROUNDS", "3").c_str()));
    char selfPath[4096];
    const ssize_t n = ::readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
    if (n <= 0) return 1;
    const std::string self(selfPath, std::size_t(n));
    const std::vector<std::string> paths = {"filter", "sort", "export"};

    bool header = Env("BENCH_HEADER", "1") != "0";
    for (const std::size_t size : sizes) {
        bool any = false;
        for (const std::string& p : paths)
            any = any || Selected("parallel " + p);
        if (!any) continue;
        if (std::exchange(header, false))
            std::printf("%-22s %9s %9s %9s %9s %9s %9s %6s %6s %6s %6s  %s\n", "threads", "ser 1p ms",
                        "par 1p ms", "ser 2p ms", "par 2p ms", "ser 4p ms", "par 4p ms", "1p s/p", "2p s/p",
                        "4p s/p", "spread", "note");
        std::string folder = base + "/bench_parallel_XXXXXX";
        if (!::mkdtemp(folder.data())) return 1;
        folder += '/';
        const std::string anno = folder + std::to_string(kOggi.Year()) + ".vis";
        std::fprintf(stderr, "bench_parallel: writing %s transits\n", bench::Grouped(size).c_str());
        const std::string data =
            bench::Describe(bench::WriteVisits(anno, size, kOggi), common::TVisitaRec.size, "transits");
        std::printf("threads data: %s; processors %s\n", data.c_str(), cpus.back().c_str());
        std::fflush(stdout);
        for (const std::string& p : paths) {
            if (!Selected("parallel " + p)) continue;
            std::fprintf(stderr, "bench_parallel: %s at %s\n", p.c_str(), bench::Grouped(size).c_str());
            bench::Reload(anno);
            double med[3][2] = {};
            double spread = 0;
            bool ok = true;
            for (std::size_t c = 0; c < cpus.size(); ++c) {
                std::vector<double> t[2];
                for (int r = 0; r < rounds; ++r)
                    for (int mode = 0; mode < 2; ++mode) {
                        const auto got = Run(self, cpus[c], p, folder, mode == 0);
                        if (got.empty()) ok = false;
                        t[mode].insert(t[mode].end(), got.begin(), got.end());
                    }
                for (int mode = 0; mode < 2; ++mode) {
                    med[c][mode] = Median(t[mode]);
                    if (!t[mode].empty() && med[c][mode] > 0) {
                        const auto [lo, hi] = std::minmax_element(t[mode].begin(), t[mode].end());
                        spread = std::max(spread, (*hi - *lo) / med[c][mode]);
                    }
                }
            }
            const std::string name = p + " " + bench::Grouped(size);
            if (!ok) {
                std::printf("%-22s FAILED\n", name.c_str());
                continue;
            }
            std::printf("%-22s", name.c_str());
            for (std::size_t c = 0; c < 3; ++c)
                std::printf(" %9.1f %9.1f", med[c][0], med[c][1]);
            for (std::size_t c = 0; c < 3; ++c)
                std::printf(" %6.2f", med[c][1] > 0 ? med[c][0] / med[c][1] : 0);
            std::printf(" %5.0f%%  %s\n", spread * 100, Nota(p).c_str());
            std::fflush(stdout);
        }
        if (!std::getenv("BENCH_KEEP")) std::remove(anno.c_str());
        std::remove((folder + "Ingressi_e_Uscite_Veicoli.xls").c_str());
        ::rmdir(folder.c_str());
    }
    return 0;
}
