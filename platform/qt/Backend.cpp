#include "platform/qt/Backend.h"

#include "platform/qt/Bridge.h"
#include "platform/qt/FontMap.h"
#include "platform/qt/Print.h"
#include "platform/qt/Services.h"
#include "platform/qt/Translations.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

// The qt.conf built into the program, linked in from its static library.
static void UseBuiltInQtConf() {
    Q_INIT_RESOURCE(qtconf);
}

namespace qtbackend {

namespace {
int gArgc = 1;
char gArgv0[] = "dorneval";
char* gArgv[] = {gArgv0, nullptr};

// The program's folder and the data folder as Qt names folders (canonical).
QStringList OurFolders() {
    QStringList folders;
    // A run without a data folder, which is refused, has only the program's.
    for (const std::string& f : {rtl::ProgramFolder(), rtl::DataFolderIfAny()}) {
        if (f.empty()) continue;
        const QString canonical = QDir(QString::fromStdString(f)).canonicalPath();
        if (!canonical.isEmpty() && !folders.contains(canonical)) folders << canonical;
    }
    return folders;
}

// Qt's plugin paths without our folders; true when some were there.
bool WithoutOurFolders(QStringList& paths, const QStringList& ours) {
    bool removed = false;
    for (const QString& f : ours)
        removed = paths.removeAll(f) > 0 || removed;
    return removed;
}

const char kDisplayNotOpened[] =
    "Dorneval non viene avviato: lo schermo su cui mostrarne le finestre non può essere aperto.\n";

QtMessageHandler earlierHandler = nullptr;
// Whether Qt said, while its application object was being made, that the
// display could not be reached.
bool displayUnreachable = false;

// Qt's words when its platform plugin cannot reach the display: the X
// server's, or the Wayland compositor's.
bool SaysDisplayUnreachable(const QString& message) {
    return message.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("Failed to create wl_display"), Qt::CaseInsensitive);
}

// Qt's messages while its application object is made. A fatal one there is
// a start that failed, not a fault of the program: it ends the program with
// status 1, saying so in Italian, where Qt would abort. It names the display
// only when Qt said that the display is what it could not reach; any other
// failure (no platform plugin could serve, one named that does not exist) is
// told in Qt's own words. The other messages go on as usual.
void FailedStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const std::string text = displayUnreachable || SaysDisplayUnreachable(message)
                                     ? std::string(kDisplayNotOpened)
                                     : "Dorneval non viene avviato: la libreria grafica Qt non è riuscita "
                                       "ad avviarsi. Il suo messaggio:\n" +
                                           message.toStdString() + "\n";
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (SaysDisplayUnreachable(message)) displayUnreachable = true;
    if (earlierHandler) earlierHandler(type, context, message);
}

// Qt takes plugins from its own installation, from QT_PLUGIN_PATH and from
// the program's folder, and the plugins of the platform, its theme and
// accessibility are loaded while the application object is made. Neither
// the program's folder nor the data folder may give code to the process, so
// the paths are set without them before that: Qt appends the program's
// folder while it makes the object unless the paths it held before named it
// and were then set without it, so they are first computed with our folders
// named (through QT_PLUGIN_PATH, given back at once as it was) and then set
// without them. A qt.conf beside the program could move Qt's own paths: the
// one built into the program (see CMakeLists.txt) comes before it.
std::unique_ptr<QApplication> MakeApplication() {
    UseBuiltInQtConf();
    const QStringList ours = OurFolders();
    const bool had = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray saved = qgetenv("QT_PLUGIN_PATH");
    QByteArray named = saved;
    for (const QString& f : ours) {
        if (!named.isEmpty()) named += QDir::listSeparator().toLatin1();
        named += QFile::encodeName(f);
    }
    qputenv("QT_PLUGIN_PATH", named);
    QStringList paths = QCoreApplication::libraryPaths();
    if (had)
        qputenv("QT_PLUGIN_PATH", saved);
    else
        qunsetenv("QT_PLUGIN_PATH");
    WithoutOurFolders(paths, ours);
    QCoreApplication::setLibraryPaths(paths);
    earlierHandler = qInstallMessageHandler(FailedStart);
    auto app = std::make_unique<QApplication>(gArgc, gArgv);
    qInstallMessageHandler(earlierHandler);
    // Should a later Qt add them back another way, the plugins loaded from
    // here on still never come from our folders.
    paths = QCoreApplication::libraryPaths();
    if (WithoutOurFolders(paths, ours)) QCoreApplication::setLibraryPaths(paths);
    return app;
}

} // namespace

struct Session::Impl {
    ui::Application& app;
    Mode mode;
    std::unique_ptr<QApplication> qapp;
    std::unique_ptr<PrintSetup> print;
    std::unique_ptr<QtServices> services;
    std::unique_ptr<ReportOutput> reports;
    std::unique_ptr<ChartPrinter> charts;
    std::unique_ptr<Bridge> bridge;
    std::vector<std::unique_ptr<QTranslator>> translators;
    // What the session replaced, installed again when it ends.
    report::Output* earlierReports = nullptr;
    chart::Printer* earlierCharts = nullptr;
};

Session::Session(ui::Application& app, Mode mode)
    : impl_(new Impl{app, mode, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {}}) {
    Impl& d = *impl_;
    if (!QApplication::instance()) d.qapp = MakeApplication();
    d.translators = InstallItalianTranslations();
    InstallFontSubstitutions();
    QApplication::setFont(MakeFont(QString(), 12, false, false, false));
    const bool unattended = mode == Mode::Unattended;
    d.print = std::make_unique<PrintSetup>();
    d.services = std::make_unique<QtServices>(*d.print, unattended);
    d.reports = std::make_unique<ReportOutput>(*d.print, unattended);
    d.charts = std::make_unique<ChartPrinter>(*d.print);
    d.bridge = std::make_unique<Bridge>(app);
    d.bridge->SetUnattended(unattended);
    app.SetServices(d.services.get());
    d.earlierReports = report::SetOutput(d.reports.get());
    d.earlierCharts = chart::SetPrinter(d.charts.get());
    app.SetBackend(d.bridge.get());
}

Session::~Session() {
    Impl& d = *impl_;
    d.app.SetBackend(nullptr);
    d.app.SetServices(nullptr);
    report::SetOutput(d.earlierReports);
    chart::SetPrinter(d.earlierCharts);
    d.bridge.reset();
}

int Session::Run() {
    impl_->app.Run();
    return 0;
}

bool Session::Grab(ui::Form& form, const std::string& pngPath) {
    QApplication::processEvents();
    FormWindow& w = impl_->bridge->Window(form);
    const QPixmap picture = w.grab();
    return !picture.isNull() && picture.save(QString::fromStdString(pngPath), "PNG");
}

void Session::ProcessEvents() {
    QApplication::processEvents();
}

int Run(ui::Application& app) {
    Session session(app);
    return session.Run();
}

void ShowStartupError(const std::string& text) {
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance()) app = MakeApplication();
    QMessageBox::critical(nullptr, QStringLiteral("Dorneval"), QString::fromStdString(text));
}

std::string WhyNoDisplay() {
    for (const char* named : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(named)) return {};
    return "Dorneval non viene avviato: non c'è uno schermo su cui mostrarne le finestre (non ne indicano "
           "né DISPLAY né WAYLAND_DISPLAY). Avviarlo dalla sessione grafica del desktop.";
}

bool WritePdf(const report::Document& document, const std::string& path) {
    return WritePdf(document, QString::fromStdString(path));
}

} // namespace qtbackend
