// A Qt plugin that records being loaded: when a process loads it, it appends
// the process's user and its own file to the file named by
// DORNEVAL_TEST_RECORD. It is an accessibility bridge, a kind of which Qt
// loads every plugin it finds as the application starts, one per key: the
// control plugin (REGISTRA_CONTROLLO) and the planted one have keys of their
// own, so that the control loaded never hides a planted one found.
#include <QAccessibleBridgePlugin>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

__attribute__((constructor)) void Registra() {
    const char* record = std::getenv("DORNEVAL_TEST_RECORD");
    if (!record) return;
    Dl_info info{};
    const std::string self =
        ::dladdr(reinterpret_cast<void*>(&Registra), &info) && info.dli_fname ? info.dli_fname : "(unknown)";
    const std::string line = std::to_string(::getuid()) + " " + self + "\n";
    const int fd = ::open(record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
}

} // namespace

class RegistraBridge : public QAccessibleBridgePlugin {
    Q_OBJECT
#ifdef REGISTRA_CONTROLLO
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QAccessibleBridgeFactoryInterface" FILE "controllo.json")
#else
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QAccessibleBridgeFactoryInterface" FILE "estraneo.json")
#endif

public:
    QAccessibleBridge* create(const QString&) override {
        return nullptr;
    }
};

#include "Registra.moc"
