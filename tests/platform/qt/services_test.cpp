/*
 * Tests the Qt side of the program's services: message boxes, input queries, answers given in
 * unattended mode, file filters, the Italian texts of Qt's standard dialogs, the widths of the
 * file dialog's columns, and the opener that runs in the background. The call under test blocks
 * while its modal dialog is shown, so the tests that open one first arm a zero-delay QTimer. The
 * timer fires inside the dialog's own event loop and inspects or answers the active modal widget.
 * The tests that need translated texts build a qtbackend::Session, which loads Qt's Italian
 * catalogues; QtApplication() first makes sure a QApplication exists.
 */
#include "platform/qt/Backend.h"
#include "platform/qt/Print.h"
#include "platform/qt/Services.h"
#include "platform/rtl/Sharing.h"
#include "platform/ui/Application.h"
#include "tests/platform/qt/QtApp.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace qtbackend;

namespace {

// The ways a test ends a message box: pressing a button named by its text, the Escape key, or
// closing its window.
enum class Act { Press, Escape, CloseBox };

// Answers the next modal message box: presses the button with that text, or
// Escape, or its close box. Records the texts of its buttons.
void AnswerNextBox(Act act, QString button, QStringList& buttons, QMessageBox::Icon& icon, QString& text) {
    // The answer and the button text are captured by value and the outputs by reference. The timer
    // fires once Message has shown its box, so the active modal widget is that box.
    QTimer::singleShot(0, [=, &buttons, &icon, &text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The texts are read before any answer is given, since a click ends the box.
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        icon = box->icon();
        text = box->text();
        switch (act) {
        case Act::Press:
            // A text that matches no button presses nothing.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button) b->click();
            break;
        case Act::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Act::CloseBox:
            box->close();
            break;
        }
    });
}

} // namespace

TEST(Services, MessageBoxReturnsThePressedButton) {
    QtApplication();
    PrintSetup print;
    QtServices services(print, false);
    // Escape and the close box give the negative answer (No or Cancel), or OK when OK is the only
    // button.
    const struct {
        ui::DialogType type;
        ui::Buttons buttons;
        Act act;
        const char* press;
        ui::Answer expected;
        QStringList texts;
        QMessageBox::Icon icon;
    } cases[] = {
        {ui::DialogType::Confirmation,
         ui::Buttons::YesNo,
         Act::Press,
         "Sì",
         ui::Answer::Yes,
         {"Sì", "No"},
         QMessageBox::Question},
        {ui::DialogType::Confirmation,
         ui::Buttons::YesNo,
         Act::Press,
         "No",
         ui::Answer::No,
         {"Sì", "No"},
         QMessageBox::Question},
        {ui::DialogType::Confirmation,
         ui::Buttons::YesNo,
         Act::Escape,
         "",
         ui::Answer::No,
         {"Sì", "No"},
         QMessageBox::Question},
        {ui::DialogType::Confirmation,
         ui::Buttons::YesNo,
         Act::CloseBox,
         "",
         ui::Answer::No,
         {"Sì", "No"},
         QMessageBox::Question},
        {ui::DialogType::Warning,
         ui::Buttons::OKCancel,
         Act::Press,
         "OK",
         ui::Answer::OK,
         {"OK", "Annulla"},
         QMessageBox::Warning},
        {ui::DialogType::Warning,
         ui::Buttons::OKCancel,
         Act::Escape,
         "",
         ui::Answer::Cancel,
         {"OK", "Annulla"},
         QMessageBox::Warning},
        {ui::DialogType::Error,
         ui::Buttons::OK,
         Act::Press,
         "OK",
         ui::Answer::OK,
         {"OK"},
         QMessageBox::Critical},
        {ui::DialogType::Information,
         ui::Buttons::OKCancel,
         Act::Press,
         "Annulla",
         ui::Answer::Cancel,
         {"OK", "Annulla"},
         QMessageBox::Information},
        {ui::DialogType::Plain,
         ui::Buttons::OK,
         Act::Escape,
         "",
         ui::Answer::OK,
         {"OK"},
         QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        QStringList buttons;
        QMessageBox::Icon icon{};
        QString text;
        // The answer is armed before Message is called, because Message returns only once the box
        // has been answered.
        AnswerNextBox(c.act, QString::fromUtf8(c.press), buttons, icon, text);
        EXPECT_EQ(services.Message(c.type, "Attenzione:\n\rriga due", c.buttons), c.expected) << c.press;
        // Both lists are sorted before the comparison, so the order the style lays out the buttons
        // does not matter.
        QStringList sortedExpected = c.texts, sortedSeen = buttons;
        sortedExpected.sort();
        sortedSeen.sort();
        EXPECT_EQ(sortedSeen, sortedExpected);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(text, QString("Attenzione:\nriga due")); // an LF CR pair is one line break
    }
}

// The dialog opens on the value passed in, "1", and is set to "3". Only when it is accepted is "3"
// written back and true returned; a rejected dialog leaves "1" and returns false.
TEST(Services, InputQueryGivesTheTypedValueOnlyWhenConfirmed) {
    QtApplication();
    PrintSetup print;
    QtServices services(print, false);
    for (bool confirm : {true, false}) {
        QTimer::singleShot(0, [confirm] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->textValue(), QString("1"));
            dialog->setTextValue("3");
            if (confirm)
                dialog->accept();
            else
                dialog->reject();
        });
        std::string value = "1";
        EXPECT_EQ(services.InputQuery("Stampa", "Numero di copie:", value), confirm);
        EXPECT_EQ(value, confirm ? "3" : "1");
    }
}

TEST(Services, UnattendedAnswersWithoutShowing) {
    QtApplication();
    PrintSetup print;
    // true selects unattended mode: nothing is shown and no answer is armed. A confirmation gets
    // No and a warning OK, while the query, the file dialog and the print dialog report no choice.
    QtServices services(print, true);
    EXPECT_EQ(services.Message(ui::DialogType::Confirmation, "?", ui::Buttons::YesNo), ui::Answer::No);
    EXPECT_EQ(services.Message(ui::DialogType::Warning, "!", ui::Buttons::OKCancel), ui::Answer::OK);
    std::string v = "x";
    EXPECT_FALSE(services.InputQuery("a", "b", v));
    EXPECT_FALSE(services.OpenFile({}).has_value());
    EXPECT_FALSE(services.PrintDialog(1).has_value());
}

// The description and pattern parts, separated by |, form pairs. Each pair becomes "description
// (patterns)" with its semicolons turned into spaces, the pairs are joined by ";;", and an empty
// filter gives an empty QString.
TEST(Services, FileFiltersBecomeQtFilters) {
    EXPECT_EQ(FileFilter("Immagini JPEG|*.jpg;*.jpeg|Bitmap|*.bmp"),
              QString("Immagini JPEG (*.jpg *.jpeg);;Bitmap (*.bmp)"));
    EXPECT_EQ(FileFilter("Tutti i file|*.*"), QString("Tutti i file (*.*)"));
    EXPECT_EQ(FileFilter(""), QString());
}

TEST(Services, StandardDialogsSpeakItalianAndShowEachFilterOnce) {
    QtApplication();
    ui::Application app;
    qtbackend::Session session(app, qtbackend::Mode::Unattended); // loads Qt's Italian catalogues
    // A plain button box shows whether Qt's own texts are translated: its Cancel must read
    // "Annulla".
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString("Annulla"));

    QFileDialog dialog;
    ui::FileDialogRequest r;
    r.title = "Carica foto";
    r.filter = "Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp";
    // The false passed here asks for an open dialog; the other tests pass true for a save dialog.
    SetUpFileDialog(dialog, r, false);
    // fileTypeCombo is the object name of the type list in Qt's widget-based file dialog.
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    // A description that already names its patterns is shown as it stands, with no second pattern
    // list added after it.
    EXPECT_EQ(shown, QStringList({"Immagine JPEG (*.jpg; *.jpeg)", "Immagine Bitmap (*.bmp)"}));
    const std::pair<const char*, const char*> labels[] = {{"lookInLabel", "Cerca in:"},
                                                          {"fileNameLabel", "&Nome del file:"},
                                                          {"fileTypeLabel", "File di tipo:"}};
    for (const auto& [name, text] : labels) {
        auto* label = dialog.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QString(text)) << name;
    }
    QPrinter printer;
    QPrintDialog print(&printer);
    // The print dialog's buttons are all read, and Cancel and the options button must carry their
    // Italian texts.
    QStringList buttons;
    for (QAbstractButton* b : print.findChildren<QAbstractButton*>())
        buttons << b->text();
    EXPECT_TRUE(buttons.contains("Annulla")) << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains("&Opzioni >>")) << buttons.join('|').toStdString();
}

namespace {

// Asked after every other catalogue, it records each text that none of them
// translates.
class Untranslated : public QTranslator {
public:
    // Each lookup that reaches this translator is recorded once under "context | source". It
    // returns an empty string, so Qt falls back on the source text.
    QString translate(const char* context, const char* source, const char*, int) const override {
        const QString key = QString::fromUtf8(context) + " | " + QString::fromUtf8(source);
        // Qt asks for its layout direction; no catalogue names it, which means left to right.
        if (key != "QGuiApplication | QT_LAYOUT_DIRECTION" && !seen.contains(key)) seen << key;
        return {};
    }
    bool isEmpty() const override { return false; }
    // Mutable, so that the const translate can add to it.
    mutable QStringList seen;
};

// Every text a widget shows: captions, tab titles, list entries and tooltips.
QStringList TextsOf(const QWidget& top) {
    QStringList out;
    for (const QWidget* w : top.findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<const QLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) out << b->text();
        if (auto* g = qobject_cast<const QGroupBox*>(w)) out << g->title();
        if (auto* t = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                out << t->tabText(i);
        if (auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        out << w->toolTip();
    }
    // Empty strings, such as those of widgets without a tooltip, are dropped, leaving only texts
    // that are shown.
    out.removeAll(QString());
    return out;
}

// The file list of a file dialog, once it has read its folder and the type
// of every entry (which Qt finds after the names).
QTreeView& FileList(QFileDialog& dialog, int rows) {
    // treeView is the object name of the file list in Qt's widget-based file dialog.
    auto* view = dialog.findChild<QTreeView*>("treeView");
    EXPECT_NE(view, nullptr);
    // Waits, up to QTest's default timeout, until the folder shows the expected number of rows and
    // every row has its type column (column 2) filled.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex root = view->rootIndex();
        if (view->model()->rowCount(root) != rows) return false;
        for (int row = 0; row < rows; ++row)
            if (view->model()->index(row, 2, root).data().toString().isEmpty()) return false;
        return true;
    }));
    QTest::qWait(300); // the columns follow what the list shows
    return *view;
}

} // namespace

// Opening every standard dialog the program uses leaves no text untranslated,
// and the print dialog's page range says "Pagine", not "Pages".
TEST(Services, StandardDialogsLeaveNoTextInEnglish) {
    QtApplication();
    Untranslated untranslated;
    QCoreApplication::installTranslator(&untranslated); // before the catalogues: asked last
    {
        ui::Application app;
        qtbackend::Session session(app, qtbackend::Mode::Unattended);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("Documenti");
        // Both the open and the save dialog are checked, on a folder that holds one subfolder.
        for (bool save : {false, true}) {
            QFileDialog dialog;
            ui::FileDialogRequest r;
            r.initialDir = dir.path().toStdString();
            SetUpFileDialog(dialog, r, save);
            dialog.show();
            const QTreeView& view = FileList(dialog, 1);
            // The subfolder's type must read "Cartella", as the Italian catalogue names it.
            EXPECT_EQ(view.model()->index(0, 2, view.rootIndex()).data().toString().toStdString(),
                      "Cartella");
        }
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        QPrintDialog print(&printer);
        print.show();
        const QStringList texts = TextsOf(print);
        EXPECT_FALSE(texts.contains("Pages")) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains("Pagine")) << texts.join(" | ").toStdString();
        auto* properties = print.findChild<QPushButton*>("properties");
        ASSERT_NE(properties, nullptr);
        // The properties dialog is modal, so this timer closes it once it shows; the click then
        // returns after its texts were looked up.
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        properties->click();
        // A message box and an input dialog are shown as well, so their standard texts are looked
        // up too.
        QMessageBox box(QMessageBox::Warning, "Avviso", "Testo", QMessageBox::Ok | QMessageBox::Cancel);
        box.show();
        QInputDialog query;
        query.show();
    }
    QCoreApplication::removeTranslator(&untranslated);
    // Each entry names a context and a source text that no catalogue translated.
    EXPECT_TRUE(untranslated.seen.isEmpty()) << untranslated.seen.join("\n").toStdString();
}

// The open and save dialogs open large enough for every column of the file
// list to read whole, whoever runs them, sizes and dates written in Italian.
TEST(Services, FileDialogColumnsReadWhole) {
    QtApplication();
    ui::Application app;
    qtbackend::Session session(app, qtbackend::Mode::Unattended);
    // start holds one folder. dir holds a folder with a long name and a 2500-byte JPEG with a
    // fixed modification time.
    QTemporaryDir start, dir;
    QDir(start.path()).mkdir("Foto");
    QDir(dir.path()).mkdir("Documenti allegati");
    QFile file(dir.filePath("Scheda_Veicolo_12.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2500, 'x'));
    file.close();
    // The file is opened again because setFileTime works only on an open file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(
        file.setFileTime(QDateTime(QDate(2024, 12, 3), QTime(10, 30)), QFileDevice::FileModificationTime));
    file.close();
    QFileDialog dialog;
    ui::FileDialogRequest r;
    r.title = "Carica foto";
    r.initialDir = start.path().toStdString();
    SetUpFileDialog(dialog, r, false);
    dialog.show();
    FileList(dialog, 1);
    // The user moves to another folder, where a file then comes with a
    // longer type: the columns follow.
    dialog.setDirectory(dir.path());
    // Two rows now: the subfolder and the JPEG.
    FileList(dialog, 2);
    QFile text(dir.filePath("Note.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Libretto di circolazione\n");
    text.close();
    // Once the text file is written, FileList waits until the dialog shows it as a third row.
    QTreeView& view = FileList(dialog, 3);
    const QHeaderView& header = *view.header();
    int total = 0;
    // Every column shown must be at least as wide as its heading and as each of its three cells.
    for (int c = 0; c < header.count(); ++c) {
        if (header.isSectionHidden(c)) continue;
        total += header.sectionSize(c);
        const QString heading = view.model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(header.sectionSize(c), header.sectionSizeHint(c)) << "heading " << heading.toStdString();
        for (int row = 0; row < 3; ++row) {
            const QModelIndex cell = view.model()->index(row, c, view.rootIndex());
            EXPECT_GE(header.sectionSize(c), view.sizeHintForIndex(cell).width())
                << cell.data().toString().toStdString() << " under " << heading.toStdString();
        }
    }
    // Adding each shown column's width gives a total that must fit the viewport.
    EXPECT_LE(total, view.viewport()->width()); // no scrolling sideways
    // A place reads whole, unless the file list took the room (the home
    // bears the account's name, as long as it may be): then it is cut short
    // and its tooltip names it whole. Either way the list of places keeps
    // room for a few letters of each.
    auto* places = dialog.findChild<QListView*>("sidebar");
    ASSERT_NE(places, nullptr);
    EXPECT_NE(places->textElideMode(), Qt::ElideNone);
    for (int row = 0; row < places->model()->rowCount(); ++row) {
        const QModelIndex place = places->model()->index(row, 0);
        const QString name = place.data().toString();
        // Ten average characters is the least room the list of places keeps, whatever each place's
        // text.
        EXPECT_GE(places->viewport()->width(), places->fontMetrics().averageCharWidth() * 10)
            << name.toStdString();
        // A place whose text fits needs no tooltip.
        if (places->sizeHintForIndex(place).width() <= places->viewport()->width()) continue;
        EXPECT_TRUE(place.data(Qt::ToolTipRole).toString().endsWith(name))
            << name.toStdString() << " has the tooltip "
            << place.data(Qt::ToolTipRole).toString().toStdString();
    }
    QModelIndex jpg;
    for (int row = 0; row < 3; ++row)
        if (view.model()->index(row, 0, view.rootIndex()).data().toString() == "Scheda_Veicolo_12.jpg")
            jpg = view.model()->index(row, 0, view.rootIndex());
    ASSERT_TRUE(jpg.isValid());
    const QString size = jpg.siblingAtColumn(1).data().toString(),
                  date = jpg.siblingAtColumn(3).data().toString();
    EXPECT_FALSE(size.contains("bytes")) << size.toStdString();
    EXPECT_TRUE(size.contains("2,")) << size.toStdString(); // about 2.4 KiB, Italian decimal comma
    // Day before month, as in Italian.
    EXPECT_TRUE(date.startsWith("03/12/")) << date.toStdString();
    EXPECT_TRUE(date.contains("10:30")) << date.toStdString();
    // The type column gives the JPEG's type in Italian.
    EXPECT_EQ(jpg.siblingAtColumn(2).data().toString().toStdString(), "Immagine JPEG");
}

// An opener that fails (no program for the file's type) is told once it has
// ended, on the user-interface thread, through the event loop.
TEST(QtServicesTest, AFailedOpenerIsToldThroughTheEventLoop) {
    QtApplication();
    ui::Application app;
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // An opener in a folder that other accounts may write is never started.
    if (const rtl::Exposure e = rtl::WritableByOthersOnTheWay(bin.path().toStdString()); !e.place.empty())
        GTEST_SKIP() << "the temporary folder lies in " << e.place << ", which other accounts may write";
    // The script, found first on PATH as xdg-open, writes its argument to the file aperto and
    // exits with 3, a failure.
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$1\" > \"" + bin.filePath("aperto").toUtf8() + "\"\nexit 3\n");
    script.close();
    // Only the owner may read, write or run it.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray saved = qgetenv("PATH");
    // PATH is restored right after ShellOpen, so the script must be found while that call runs.
    qputenv("PATH", bin.path().toUtf8() + ":" + saved);
    PrintSetup print;
    QtServices services(print, false);
    const QThread* told = nullptr;
    // The path contains a space, to check that it reaches the opener as one argument.
    services.ShellOpen("/dati/Foglio 1.xls", [&] { told = QThread::currentThread(); });
    qputenv("PATH", saved);
    EXPECT_EQ(told, nullptr); // not from inside the call: the opener runs on its own
    // Up to 30 seconds for the opener to end and for the callback to arrive through the event loop
    // that qWaitFor runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return told != nullptr; }, 30000));
    EXPECT_EQ(told, qApp->thread());
    QFile aperto(bin.filePath("aperto"));
    ASSERT_TRUE(aperto.open(QIODevice::ReadOnly));
    // The opener received the whole path, followed by the newline that echo adds.
    EXPECT_EQ(aperto.readAll(), QByteArray("/dati/Foglio 1.xls\n"));
}
