#include "platform/qt/peers/FieldEdit.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace qtbackend {

namespace {

// The application's style, but a field's panel is drawn by the field.
class FieldStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // One for all fields, living with the application.
    static FieldStyle* Instance() {
        static QPointer<FieldStyle> style;
        if (!style) {
            style = new FieldStyle(QStyleFactory::create(QApplication::style()->name()));
            style->setParent(qApp);
        }
        return style;
    }

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w) const override {
        if (pe == PE_PanelLineEdit)
            if (const auto* field = dynamic_cast<const FieldEdit*>(w))
                return field->PaintPanel(*p, opt->rect);
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }
};

QColor Opaque(const QColor& c) {
    return QColor(c.rgb());
}

} // namespace

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {
    setStyle(FieldStyle::Instance());
    setFrame(false);
    // The text inside the border, with two pixels on either side.
    setTextMargins(3, 1, 3, 1);
}

void FieldEdit::SetColors(const QColor& fill, const QColor& stroke) {
    if (fill == fill_ && stroke == stroke_) return;
    fill_ = fill;
    stroke_ = stroke;
    update();
}

void FieldEdit::PaintPanel(QPainter& p, const QRect& r) const {
    QColor fill = fill_, stroke = stroke_;
    if (!isEnabled()) {
        const QPalette pal = QApplication::palette();
        fill = Opaque(pal.color(QPalette::Disabled, QPalette::Window));
        stroke = Opaque(pal.color(QPalette::Disabled, QPalette::Mid));
    }
    p.fillRect(r, fill);
    p.fillRect(r.left(), r.top(), r.width(), 1, stroke);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, stroke);
    p.fillRect(r.left(), r.top() + 1, 1, r.height() - 2, stroke);
    p.fillRect(r.right(), r.top() + 1, 1, r.height() - 2, stroke);
}

void FieldEdit::ShowText(const QString& text, int caret) {
    // QLineEdit repaints the field for a new text and for a caret that
    // moves; the caret placed after the text lets its next paint scroll the
    // line so that the caret shows (to the start for a caret at 0).
    if (text != this->text()) setText(text);
    setCursorPosition(caret);
}

void FieldEdit::ShowSelection(const QString& text, int start, int length) {
    if (text != this->text()) setText(text);
    setSelection(start, length);
}

} // namespace qtbackend
