// The paths that may share their work among threads (a filtered list of a
// long archive, its sort, an export), run with the process pinned to one
// processor: no thread is started, the work all runs on the calling thread.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "common/Export.h"
#include "common/ListLayout.h"
#include "common/ListSort.h"
#include "common/Records.h"
#include "platform/rtl/BigMemory.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Parallel.h"
#include "tests/support/Harness.h"

using namespace common;

namespace {

// The threads of this process now.
std::size_t Threads() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

TEST(ParallelPaths, OnOneProcessorNoThreadIsStarted) {
    if (std::getenv("DORNEVAL_TEST_WORKERS")) GTEST_SKIP() << "worker count forced for the whole program";
    rtl::ResetWorkers();
    ts::Harness h;
    // An archive long enough to be listed in parts on several processors.
    const std::string path = h.DataFolder() + "transiti.vis";
    std::string bytes;
    Record r(TVisitaRec);
    for (int i = 0; i < 12000; ++i) {
        r.Set("Veicolo", "Iveco " + std::to_string(i % 97));
        r.Set("Targa", "AB" + std::to_string(100 + i % 800) + "CD");
        bytes.append(reinterpret_cast<const char*>(r.Bytes().data()), r.Bytes().size());
    }
    rtl::WriteWholeFile(path, bytes);

    cpu_set_t old, one;
    ASSERT_EQ(::sched_getaffinity(0, sizeof old, &old), 0);
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &old)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    // Memory kept throughout: no thread waits to give it back meanwhile.
    const rtl::BigMemoryUse memoria;
    const std::size_t started = rtl::WorkerThreadsStarted();
    const std::size_t before = Threads();
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<std::size_t> most{0};
    std::atomic<int> elsewhere{0};
    const auto look = [&] {
        most = std::max<std::size_t>(most, Threads());
        if (std::this_thread::get_id() != caller) ++elsewhere;
    };

    // Read in parts from 8192 records (the program waits for a million).
    SogliaInParalleloPerTest(8192);
    SogliaOrdinaInParalleloPerTest(65536);
    const FormatoRiga formato = std::move(FormatoRiga(TVisitaRec).Colonna("Veicolo", 20).Ultima("Targa"));
    VociLista voci;
    std::atomic<int> visti{0};
    CostruisciVoci(voci, path, formato, FiltroIndipendente([&](const RecordView&) {
                       if (visti++ % 1000 == 0) look();
                       return true;
                   }),
                   true);
    EXPECT_EQ(voci.size(), 12000u);

    ui::ListItems righe;
    for (int i = 0; i < 100000; ++i)
        righe.push_back(std::to_string((i * 7919) % 100003));
    EXPECT_EQ(OrdineInLista(righe).size(), 100000u);

    const ColonnaExcel colonne[] = {{"Numero", 10}};
    ScriviFileExcel(h.DataFolder() + "prova.xls", "Foglio", colonne, 10000,
                    [&](std::size_t riga, CelleRiga& celle) {
                        if (riga % 1000 == 0) look();
                        celle.Testo(std::to_string(riga));
                    });
    ::sched_setaffinity(0, sizeof old, &old);
    SogliaInParalleloPerTest(0);
    SogliaOrdinaInParalleloPerTest(0);

    EXPECT_EQ(rtl::WorkerThreadsStarted(), started);
    EXPECT_LE(most.load(), before) << "threads while the work ran";
    EXPECT_EQ(elsewhere.load(), 0);
}

} // namespace
