// The peer of a rectangle, panel, group box or bare layout: a widget that
// draws the control's shape, fill and (for a group box) frame and title.
#include "platform/qt/Convert.h"
#include "platform/qt/Paint.h"
#include "platform/qt/peers/Peer.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace qtbackend {

namespace {

// Draws whichever control it is given. A Rectangle is drawn with its own stroke, fill and corners,
// a bare layout draws nothing, and any other kind gets a fill plus, for a group box, a frame and a
// title.
class ShapeWidget : public QWidget {
public:
    ShapeWidget(ui::Control& control, QWidget* parent) : QWidget(parent), control_(&control) {}
    void Detach() { control_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!control_) return;
        const QRectF r = QRectF(rect());
        if (auto* rc = dynamic_cast<ui::Rectangle*>(control_)) {
            // The thickness is 0 when there is no stroke brush, and a negative thickness is
            // clamped to 0.
            const double t =
                rc->Stroke().kind == ui::Brush::Kind::None ? 0 : std::max(0, rc->StrokeThickness());
            const QBrush fill = Qbrush(rc->Fill(), r);
            // Without a fill only the border is drawn: a repaint inside it (a
            // label on the rectangle changed) has nothing to draw.
            const int inset = int(std::ceil(t + rc->CornerRadius())) + 1;
            if (fill.style() == Qt::NoBrush &&
                rect().adjusted(inset, inset, -inset, -inset).contains(e->rect()))
                return;
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            // A pen is centred on its path, so the rectangle is inset by half the thickness to
            // keep the whole stroke inside the widget.
            const QRectF inner = r.adjusted(t / 2, t / 2, -t / 2, -t / 2);
            p.setBrush(fill);
            if (t > 0)
                p.setPen(QPen(Qbrush(rc->Stroke(), r), t));
            else
                p.setPen(Qt::NoPen);
            if (rc->CornerRadius() > 0)
                p.drawRoundedRect(inner, rc->CornerRadius(), rc->CornerRadius());
            else
                p.drawRect(inner);
            return;
        }
        if (control_->Kind() == ui::ControlKind::Layout) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(r, Qbrush(control_->Fill(), r));
        if (control_->Kind() == ui::ControlKind::GroupBox) {
            p.setFont(Qfont(control_->GetFont()));
            const QFontMetrics fm(p.font());
            // The frame starts half a text line down, so the title sits across its top edge. The
            // 0.5 offsets put the one-pixel pen on pixel centres.
            const QRectF frame = r.adjusted(0.5, fm.height() / 2.0, -0.5, -0.5);
            p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(frame, 3, 3);
            const QString title = Qs(control_->Text());
            if (!title.isEmpty()) {
                // The title box starts 8 pixels in and is 8 pixels wider than the text. It is
                // filled with the window colour and then the control's fill, which hides the frame
                // line behind the title.
                const QRectF box(8, 0, fm.horizontalAdvance(title) + 8, fm.height());
                p.fillRect(box, palette().window());
                if (control_->Fill().kind != ui::Brush::Kind::None)
                    p.fillRect(box, Qbrush(control_->Fill(), r));
                p.setPen(ToQColor(control_->GetFont().color));
                p.drawText(box, Qt::AlignCenter, title);
            }
        }
    }

private:
    ui::Control* control_;
};

} // namespace

std::unique_ptr<Peer> MakeShapePeer(Bridge& bridge, ui::Control& control) {
    return std::make_unique<DrawnPeer<ShapeWidget>>(bridge, control);
}

} // namespace qtbackend
