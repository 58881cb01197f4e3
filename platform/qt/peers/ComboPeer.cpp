// The peer of a combo edit: a combo box, editable unless the combo is read
// only; an item picked from the drop-down enters the model.
#include "platform/qt/Convert.h"
#include "platform/qt/peers/TextPeer.h"
#include "platform/ui/Input.h"

#include <functional>

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace qtbackend {

namespace {

// A combo box whose drop-down list the model hears of when the user opens or
// closes it (a click on its arrow, a pick, a click elsewhere); the model's
// own opening and closing (F4, Alt+Down) shows and hides it here.
class ComboBox final : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void(bool open)> onPopup;
    bool PopupShown() const { return view()->isVisible(); }
    void showPopup() override {
        // A combo showing no item opens its list with none highlighted, as
        // the model does: Down then goes to the first item (the view would
        // otherwise make the first item current when it takes the focus).
        if (currentIndex() < 0) view()->setCurrentIndex(QModelIndex());
        QComboBox::showPopup();
        if (onPopup) onPopup(true);
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (onPopup) onPopup(false);
    }
};

class ComboPeer final : public TextPeer {
public:
    using TextPeer::TextPeer;
    // The widget may outlive its peer for a moment (deleted later with its
    // window): a popup hidden then tells nobody.
    ~ComboPeer() override {
        if (cb_) cb_->onPopup = nullptr;
    }

protected:
    QWidget* MakeWidget(QWidget* parent) override {
        cb_ = new ComboBox(parent);
        cb_->setInsertPolicy(QComboBox::NoInsert);
        connect(cb_, &QComboBox::activated, this, [this](int index) {
            if (Syncing()) return;
            ui::input::SelectItem(Model(), index);
        });
        cb_->onPopup = [this](bool open) {
            if (!Syncing()) ui::input::DropDown(Model(), open);
        };
        cb_->view()->installEventFilter(this);
        return cb_;
    }

    // The keys of the open list stay Qt's own, but a list that moves with the
    // arrows only never sees the others (typed letters, Space, Home, End).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !cb_ || watched != cb_->view() || !Model().ArrowsOnly())
            return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_F4:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            return true;
        }
    }

    Qt::FocusPolicy FocusPolicy() const override { return Qt::ClickFocus; }

    // Qt's combo box opens its drop-down and edits its text itself: the
    // release clicks nothing.
    bool Release(const ui::MouseEvent& m) override {
        ReleaseClick(m, false);
        return false;
    }

    void SyncOwn(ui::Property p) override {
        ui::ComboEdit& cm = Model();
        if (p == ui::Property::DropDown) {
            // The list opened or closed by keys in the model.
            if (cm.DroppedDown() && !cb_->PopupShown() && cb_->isVisible())
                cb_->showPopup();
            else if (!cm.DroppedDown() && cb_->PopupShown())
                cb_->hidePopup();
            return;
        }
        const bool editable = !cm.ReadOnly();
        if (cb_->isEditable() != editable) {
            if (QLineEdit* old = cb_->lineEdit()) Unroute(old);
            cb_->setEditable(editable);
            if (QLineEdit* le = cb_->lineEdit()) {
                Route(le, false);
                le->setContextMenuPolicy(Qt::NoContextMenu);
            }
        }
        if (p == ui::Property::Items || cb_->count() != int(cm.Items().size())) {
            cb_->clear();
            for (const auto& item : cm.Items())
                cb_->addItem(Qs(item));
        }
        SetFontIfChanged(cb_, Qfont(cm.GetFont()));
        const QString text = Qs(cm.Text());
        if (QLineEdit* le = cb_->lineEdit()) {
            cb_->setCurrentIndex(cm.ItemIndex());
            if (le->text() != text) le->setText(text);
            le->setCursorPosition(ToUtf16(text, cm.CaretPosition()));
        } else {
            // A combo that takes no typing shows the item its text names
            // (none for an emptied one).
            cb_->setCurrentIndex(cm.CurrentItem());
        }
    }

private:
    ui::ComboEdit& Model() const { return static_cast<ui::ComboEdit&>(GetControl()); }
    QPointer<ComboBox> cb_;
};

} // namespace

std::unique_ptr<Peer> MakeComboPeer(Bridge& bridge, ui::Control& control) {
    return std::make_unique<ComboPeer>(bridge, control);
}

} // namespace qtbackend
