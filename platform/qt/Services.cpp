/*
 * Shows the program's message boxes, text prompts, open and save dialogs and print choice, and
 * also covers the clipboard, opening a target outside the program and the wait cursor. When
 * unattended_ is set, each dialog method returns a fixed or empty answer at once and shows
 * nothing; otherwise the dialog's parent is the active modal widget or the active window. The file
 * dialogs go through SetUpFileDialog. It puts a proxy model in front of Qt's file list to rewrite
 * sizes and dates, and a short timer refits the detail columns and the list of places after each
 * change to that model. ShellOpen passes its failure report back through a shared Openers block.
 * The destructor resets the block's context object under its mutex, so a report that comes later
 * is dropped.
 */
#include "platform/qt/Services.h"

#include "platform/qt/Print.h"
#include "platform/ui/Application.h"
#include "platform/ui/Internal.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <mutex>

namespace qtbackend {

// The order matters. With CR LF first and lone CR last, "a\r\nb" gives one line break. Replacing a
// lone CR first would turn "\r\n" into two breaks.
QString DialogText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString FileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

// A box raised while a modal form runs is owned by that form. The result is null when no window is
// active.
QWidget* DialogParent() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

ui::Answer QtServices::Message(ui::DialogType type, const std::string& text, ui::Buttons buttons) {
    // Unattended, YesNo answers No and every other button set answers OK, including OKCancel.
    if (unattended_) return buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::OK;
    QMessageBox box(DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setText(DialogText(text));
    switch (type) {
    case ui::DialogType::Plain:
        box.setWindowTitle(QStringLiteral("Dorneval"));
        box.setIcon(QMessageBox::NoIcon);
        break;
    case ui::DialogType::Warning:
        box.setWindowTitle(QStringLiteral("Avviso"));
        box.setIcon(QMessageBox::Warning);
        break;
    case ui::DialogType::Error:
        box.setWindowTitle(QStringLiteral("Errore"));
        box.setIcon(QMessageBox::Critical);
        break;
    case ui::DialogType::Information:
        box.setWindowTitle(QStringLiteral("Informazione"));
        box.setIcon(QMessageBox::Information);
        break;
    case ui::DialogType::Confirmation:
        box.setWindowTitle(QStringLiteral("Conferma"));
        box.setIcon(QMessageBox::Question);
        break;
    }
    // Only the buttons of the chosen set are created; the others stay null, and the comparisons
    // after exec rely on that.
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    switch (buttons) {
    case ui::Buttons::OK:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setEscapeButton(ok);
        break;
    case ui::Buttons::OKCancel:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        break;
    case ui::Buttons::YesNo:
        yes = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        // Escape and the close box answer No: only an explicit Yes confirms.
        box.setEscapeButton(no);
        break;
    }
    // The default is OK for the OK and OKCancel sets and Yes for YesNo.
    box.setDefaultButton(ok ? ok : yes);
    box.exec();
    // Any answer other than OK or Yes, including no button at all, maps by the set: No for YesNo,
    // Cancel for OKCancel, otherwise OK.
    QAbstractButton* pressed = box.clickedButton();
    if (pressed && pressed == ok) return ui::Answer::OK;
    if (pressed && pressed == yes) return ui::Answer::Yes;
    if (buttons == ui::Buttons::YesNo) return ui::Answer::No;
    if (buttons == ui::Buttons::OKCancel) return ui::Answer::Cancel;
    return ui::Answer::OK;
}

bool QtServices::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    // Unattended or cancelled, the function returns false and leaves value as it was passed in.
    if (unattended_) return false;
    QInputDialog dialog(DialogParent());
    dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.setLabelText(DialogText(prompt));
    dialog.setTextValue(QString::fromStdString(value));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annulla"));
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.textValue().toStdString();
    return true;
}

namespace {

// Qt's file list writes sizes and dates in the system's locale, which is not
// Italian on every machine: they are written again in the program's Italian.
class ItalianFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display text of the size column (for files, not folders) and of the date column is
    // replaced, using the default QLocale. Every other role and column passes through unchanged.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kSizeColumn && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            if (index.column() == kDateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // These follow QFileSystemModel's column order: name 0, size 1, type 2, date modified 3.
    static constexpr int kSizeColumn = 1, kDateColumn = 3;
};

// Gives the file list up to `lacking` pixels more from the list of places
// at its left, which keeps room for a few letters of each place (a longer
// one is cut short; its tooltip names it whole).
void WidenFileList(QFileDialog& dialog, int lacking) {
    // These are Qt's own children of the dialog, found by object name. If they are missing, or the
    // splitter does not have exactly two panes, nothing changes.
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!splitter || !places || splitter->count() != 2) return;
    // The places list keeps room for twelve average characters plus its icon, its frame on both
    // sides and its scroll bar.
    const int least = places->fontMetrics().averageCharWidth() * 12 + places->iconSize().width() +
                      2 * places->frameWidth() + places->verticalScrollBar()->sizeHint().width();
    const QList<int> sizes = splitter->sizes();
    // For example, with lacking 80, places 200 wide and least 150, given is 50: the places shrink
    // to 150 and the file list grows by 50.
    const int given = std::min(lacking, sizes[0] - least);
    if (given <= 0) return;
    splitter->setSizes({sizes[0] - given, sizes[1] + given});
}

// Size, type and date as wide as their contents and headings; the name takes
// the width that is left, as long as that holds a name of some length. The
// list of places gives up the width the columns lack: the files come first,
// whatever the length of a place's name (the user's home bears the
// account's).
void FitFileColumns(QTreeView& view, QFileDialog& dialog) {
    QHeaderView* header = view.header();
    int others = 0;
    // Column 0 is the name column and is left out; hidden columns add no width.
    for (int c = 1; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        view.resizeColumnToContents(c);
        others += header->sectionSize(c);
    }
    // The name column is never narrower than twenty average characters, even when every name is
    // shorter.
    const int shortest = view.fontMetrics().averageCharWidth() * 20;
    int names = shortest;
    const QModelIndex root = view.rootIndex();
    for (int row = 0, rows = view.model() ? view.model()->rowCount(root) : 0; row < rows; ++row)
        names = std::max(names, view.sizeHintForIndex(view.model()->index(row, 0, root)).width());
    // For example, with others 300, names 400 and a viewport of 600, lacking is 100, and that much
    // width is asked of the places list.
    if (const int lacking = others + names - view.viewport()->width(); lacking > 0)
        WidenFileList(dialog, lacking);
    // The name column takes whatever width the other columns leave, but never less than shortest.
    header->resizeSection(0, std::max(shortest, view.viewport()->width() - others));
}

// The list of places at the left as wide as its widest entry ("Computer").
void FitPlaces(QFileDialog& dialog) {
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (!splitter || !places || splitter->count() != 2) return;
    // The width wanted is the widest entry plus the frame on both sides and the scroll bar.
    const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                       places->verticalScrollBar()->sizeHint().width();
    QList<int> sizes = splitter->sizes();
    const int total = sizes[0] + sizes[1];
    // The places list is never narrowed here, and it stays as it is when both panes together
    // cannot hold the width wanted.
    if (sizes[0] >= wanted || total <= wanted) return;
    splitter->setSizes({wanted, total - wanted});
}

} // namespace

void SetUpFileDialog(QFileDialog& dialog, const ui::FileDialogRequest& r, bool save) {
    dialog.setWindowTitle(QString::fromStdString(r.title));
    // The proxy model and the children looked up by object name exist only in Qt's own dialog, not
    // in a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    auto* list = new ItalianFileList(&dialog);
    dialog.setProxyModel(list);
    // Large enough for the columns of the detail view to read whole.
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    // The dialog takes 90% of the available area, capped at 1000 by 640; with no screen it is 1000
    // by 640.
    const QSize room = screen ? screen->availableGeometry().size() * 0.9 : QSize(1000, 640);
    dialog.resize(std::min(1000, room.width()), std::min(640, room.height()));
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Qt reads a folder's names first and the types and sizes after them:
        // the columns follow the list shortly after each change.
        auto* refit = new QTimer(view);
        refit->setSingleShot(true);
        refit->setInterval(50);
        QObject::connect(refit, &QTimer::timeout, view, [view, &dialog] { FitFileColumns(*view, dialog); });
        auto later = [refit] { refit->start(); };
        QObject::connect(list, &QAbstractItemModel::rowsInserted, refit, later);
        QObject::connect(list, &QAbstractItemModel::dataChanged, refit, later);
        QObject::connect(list, &QAbstractItemModel::layoutChanged, refit, later);
        QObject::connect(list, &QAbstractItemModel::modelReset, refit, later);
        if (auto* files = qobject_cast<QFileSystemModel*>(list->sourceModel()))
            QObject::connect(files, &QFileSystemModel::directoryLoaded, refit, later);
        // A zero-delay shot first runs when an event loop turns, which is inside exec once the
        // dialog is up.
        QTimer::singleShot(0, view, [view, &dialog] { // once the dialog is shown
            FitPlaces(dialog);
            FitFileColumns(*view, dialog);
        });
    }
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save accepts any name; an open needs a file that already exists.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QString filter = FileFilter(r.filter);
    if (!filter.isEmpty()) {
        const QStringList filters = filter.split(QStringLiteral(";;"));
        // The program's descriptions name their patterns themselves
        // ("Immagine JPEG (*.jpg; *.jpeg)"): Qt's own copy is not shown.
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        dialog.setNameFilters(filters);
        // filterIndex counts from 1. A value out of range leaves Qt's choice of filter in place.
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[r.filterIndex - 1]);
    }
    if (!r.initialDir.empty()) dialog.setDirectory(QString::fromStdString(r.initialDir));
    if (!r.fileName.empty()) dialog.selectFile(QString::fromStdString(r.fileName));
    if (!r.defaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(r.defaultExt));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Salva") : QStringLiteral("Apri"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annulla"));
}

std::optional<std::string> QtServices::FileDialog(const ui::FileDialogRequest& r, bool save) {
    if (unattended_) return std::nullopt;
    QFileDialog dialog(DialogParent());
    SetUpFileDialog(dialog, r, save);
    // The result is the first selected file; both file modes allow only one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtServices::OpenFile(const ui::FileDialogRequest& r) {
    return FileDialog(r, false);
}

std::optional<std::string> QtServices::SaveFile(const ui::FileDialogRequest& r) {
    return FileDialog(r, true);
}

std::optional<int> QtServices::PrintDialog(int copies) {
    if (unattended_) return std::nullopt;
    // The copy count is read back from the printer after the choice, so it can differ from the
    // copies asked for.
    if (!print_.Choose(DialogParent(), copies, QStringLiteral("Dorneval"))) return std::nullopt;
    return print_.GetPrinter().copyCount();
}

bool QtServices::SetClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The function fails only when Qt has no clipboard.
    if (!clipboard) return false;
    clipboard->setText(QString::fromStdString(text));
    return true;
}

// The services and every pending opener callback share this block, so it outlives the services. A
// null context means the services are gone.
struct QtServices::Openers {
    std::mutex mutex;
    std::unique_ptr<QObject> context; // none once the services are gone
};

QtServices::QtServices(PrintSetup& print, bool unattended)
    : print_(print), unattended_(unattended), openers_(std::make_shared<Openers>()) {
    openers_->context = std::make_unique<QObject>();
}

QtServices::~QtServices() {
    // A report still queued goes with its object.
    std::lock_guard lock(openers_->mutex);
    openers_->context.reset();
}

void QtServices::ShellOpen(const std::string& target, const std::function<void()>& failed) {
    if (unattended_) return;
    // The callback holds its own shared pointer to the Openers block rather than this object.
    const bool started = ui::SpawnOpener(target, [openers = openers_, failed](bool opened) {
        if (opened || !failed) return;
        std::lock_guard lock(openers->mutex);
        if (!openers->context) return;
        QMetaObject::invokeMethod(
            openers->context.get(),
            [failed] {
                // failed runs through Dispatch on the current Application, and only while an
                // Application exists.
                if (ui::Application::Exists())
                    ui::detail::Dispatch(ui::Application::Current(), [&] {
                        failed();
                        return true;
                    });
            },
            Qt::QueuedConnection);
    });
    // If spawning fails at once, failed is called directly here, without Dispatch.
    if (!started && failed) failed();
}

// Each call with on set pushes an override cursor and each call with it cleared pops one, so the
// calls must come in pairs.
void QtServices::ShowWaitCursor(bool on) {
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    // Shown now: the program waits without returning to its event loop.
    QGuiApplication::sync();
}

} // namespace qtbackend
