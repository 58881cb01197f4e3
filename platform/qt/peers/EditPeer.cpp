// The peer of an edit: a line edit whose caret and selection, set with the
// mouse, enter the model.
#include "platform/qt/Convert.h"
#include "platform/qt/Paint.h"
#include "platform/qt/peers/FieldEdit.h"
#include "platform/qt/peers/TextPeer.h"

#include <QApplication>

namespace qtbackend {

namespace {

class EditPeer final : public TextPeer {
public:
    using TextPeer::TextPeer;

protected:
    QWidget* MakeWidget(QWidget* parent) override {
        le_ = new FieldEdit(parent);
        le_->setContextMenuPolicy(Qt::NoContextMenu);
        connect(le_, &QLineEdit::cursorPositionChanged, this, [this](int, int pos) {
            if (Syncing()) return;
            if (!le_->hasSelectedText()) Model().SetCaretPosition(ToChars(le_->text(), pos));
        });
        connect(le_, &QLineEdit::selectionChanged, this, [this] {
            if (Syncing() || !le_->hasSelectedText()) return;
            const int start = ToChars(le_->text(), le_->selectionStart());
            Model().SetSelection(start, ToChars(le_->text(), le_->selectionEnd()) - start);
        });
        return le_;
    }

    void SyncOwn(ui::Property p) override {
        ui::Edit& e = Model();
        if (ChangesLook(p)) {
            le_->setReadOnly(e.ReadOnly());
            le_->setEchoMode(e.Password() ? QLineEdit::Password : QLineEdit::Normal);
            // Set again, an alignment repaints the field even when it is the same.
            const Qt::Alignment align = Qalign(e.Align()) | Qt::AlignVCenter;
            if (le_->alignment() != align) le_->setAlignment(align);
            SetFontIfChanged(le_, Qfont(e.GetFont()));
            const EditColors colors = GetEditColors(e);
            le_->SetColors(ToQColor(colors.fill), ToQColor(colors.stroke));
            // The text in the font's colour; disabled, in the platform's
            // disabled colour.
            QPalette pal = le_->palette();
            SetEnabledColor(pal, QPalette::Text, ToQColor(e.GetFont().color));
            pal.setColor(QPalette::Disabled, QPalette::Text,
                         QColor(QApplication::palette().color(QPalette::Disabled, QPalette::Text).rgb()));
            SetPaletteIfChanged(le_, pal);
            // A field that covers itself is drawn without what lies beneath:
            // a changed text repaints the field alone, not the panels under it.
            le_->setAttribute(Qt::WA_OpaquePaintEvent,
                              (colors.fill >> 24) == 0xFF && (colors.stroke >> 24) == 0xFF);
        }
        // Only the focused edit shows its selection: one left by Enter or Tab
        // keeps it in the model but is drawn with the caret alone, as Qt does
        // itself when a field loses the focus.
        const QString text = Qs(e.Text());
        if (e.SelLength() > 0 && e.IsFocused()) {
            const int start = ToUtf16(text, e.SelStart());
            le_->ShowSelection(text, start, ToUtf16(text, e.SelStart() + e.SelLength()) - start);
        } else {
            le_->ShowText(text, ToUtf16(text, e.CaretPosition()));
        }
    }

private:
    ui::Edit& Model() const { return static_cast<ui::Edit&>(GetControl()); }
    FieldEdit* le_ = nullptr;
};

} // namespace

std::unique_ptr<Peer> MakeEditPeer(Bridge& bridge, ui::Control& control) {
    return std::make_unique<EditPeer>(bridge, control);
}

} // namespace qtbackend
