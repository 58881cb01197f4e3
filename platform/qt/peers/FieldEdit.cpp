#include "platform/qt/peers/FieldEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <array>
#include <unordered_map>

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

// QLineEdit's space between its text rectangle and the text's line.
constexpr int kLineMargin = 2;

// Whether QLineEdit shows every character of the text as it is, left to
// right: no control characters (which it shows as blanks), nothing written
// right to left.
bool Plain(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x590 && !(u >= 0x2010 && u <= 0x2027) && u != 0x20AC)) return false;
    }
    return true;
}

// A text far wider than the field is laid out only up to this many
// characters past the first one the field cannot show.
constexpr int kPastSeen = 8;

// What the fields know of a font's Latin-1 characters, measured as they
// come: whether the font has the character, and whether its glyph stays
// within the font's line, its ascent and descent as they are before
// rounding (accented capitals reach above in some fonts).
enum : signed char { Unmeasured, Within, Beyond, Missing };
using Reach = std::array<signed char, 256>;

} // namespace

// What the fields know of a font, for the program's life.
struct FieldEdit::FontFacts {
    // The bounding box Qt gives a text whose glyphs stay within the font's
    // line (a space's): the font's ascent and descent as they are, which
    // rounded may be a pixel taller than the font's height.
    QRectF line;
    // The height QLineEdit centres such a text's line by.
    int lineHeight = 0;
    Reach reach{};
    bool warm = false; // its common glyphs are ready (see WarmUp)
};

namespace {

FieldEdit::FontFacts& FactsOf(const QFont& font) {
    static std::unordered_map<QString, FieldEdit::FontFacts> fonts;
    const auto [at, added] = fonts.try_emplace(font.key());
    if (added) {
        const QFontMetrics fm(font);
        at->second.line = QFontMetricsF(font).boundingRect(QStringLiteral(" "));
        at->second.lineHeight = std::max(fm.boundingRect(QStringLiteral(" ")).height(), fm.height());
    }
    return at->second;
}

// Unmeasured for a character beyond Latin-1 or a control character. A
// character stays within the line when the bounding box of the character
// alone is the line's: any text of such characters then has that box.
signed char Measure(FieldEdit::FontFacts& facts, const QFontMetrics& fm, QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x100 || u < 0x20 || (u >= 0x7F && u < 0xA0)) return Unmeasured;
    signed char& r = facts.reach[u];
    if (r == Unmeasured) {
        const QRectF box = QFontMetricsF(fm).boundingRect(QString(c));
        r = !fm.inFont(c)                                                          ? Missing
            : box.top() == facts.line.top() && box.height() == facts.line.height() ? Within
                                                                                   : Beyond;
    }
    return r;
}

// Qt renders a glyph the first time it is drawn at each of four positions
// between two pixels, which costs far more than drawing it: the first steps
// through a card's records would render most of the glyphs they show. The
// first field drawn in a font draws the font's common glyphs, at the four
// positions, where they are clipped away (a few milliseconds once).
void WarmUp(QPainter& p, const QFont& font) {
    static const QString common = [] {
        QString s;
        for (char16_t c = 0x20; c < 0x7F; ++c)
            s += QChar(c);
        return s + QString::fromUtf8("àèéìòùÀÈÉÌÒÙ°€");
    }();
    p.save();
    p.setFont(font);
    for (int quarter = 0; quarter < 4; ++quarter)
        p.drawText(QPointF(quarter / 4.0, -QFontMetrics(font).height()), common);
    p.restore();
}

// The height QLineEdit centres a text's line by: that of the text's
// bounding box, or the font's height where that is more. Measuring the
// whole text costs as much as laying it out: it is measured only when one
// of its characters is not known to stay within the line.
int LineHeight(FieldEdit::FontFacts& facts, const QFontMetrics& fm, const QString& text) {
    for (const QChar c : text)
        if (Measure(facts, fm, c) != Within) return std::max(fm.boundingRect(text).height(), fm.height());
    return text.isEmpty() ? fm.height() : facts.lineHeight;
}

// Whether the font has every character of the text, all of them Latin-1:
// the whole line is then in that font, with its ascent.
bool InFont(FieldEdit::FontFacts& facts, const QFontMetrics& fm, const QString& text) {
    for (const QChar c : text) {
        const signed char r = Measure(facts, fm, c);
        if (r != Within && r != Beyond) return false;
    }
    return true;
}

} // namespace

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {
    setStyle(FieldStyle::Instance());
    setFrame(false);
    // The text inside the border, with two pixels on either side.
    setTextMargins(3, 1, 3, 1);
    layout_.setCacheEnabled(true);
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

void FieldEdit::SetEcho(EchoMode mode) {
    echo_ = mode;
    if (!own_)
        setEchoMode(mode);
    else if (mode != Normal)
        Draw(false);
}

void FieldEdit::ShowText(const QString& text, int caret) {
    // Switched before the text is set or after, so that it is laid out once.
    const bool own = CanDraw(text, caret);
    if (own) Draw(true);
    if (text != this->text()) setText(text);
    setCursorPosition(caret);
    if (!own) Draw(false);
}

void FieldEdit::ShowSelection(const QString& text, int start, int length) {
    if (text != this->text()) setText(text);
    Draw(false);
    setSelection(start, length);
}

bool FieldEdit::CanDraw(const QString& text, int caret) {
    if (hasFocus() || echo_ != Normal || !LeftAligned() || !placeholderText().isEmpty() ||
        !inputMask().isEmpty() || !Plain(text) || QAccessible::isActive())
        return false;
    if (!laidOut_ || layoutOf_ != text) Layout(text);
    // Laid out also while QLineEdit's scroll is unknown, so that its next
    // paint tells whether the text fits. A text wider than the field is shown
    // from its start only with the caret there.
    return atStart_ && (Fits() || (caret == 0 && TextRect().width() > 2 * kLineMargin));
}

void FieldEdit::Layout(const QString& text) {
    // Of a text far wider than the field, only its start: the glyphs the
    // field shows are placed as in the whole text, the few after them are
    // clipped away.
    const QFontMetrics fm = fontMetrics();
    if (!facts_) facts_ = &FactsOf(font());
    const int seen = TextRect().width() + fm.height(); // an em more for glyphs reaching back
    const int part = 6 * seen / std::max(1, 5 * fm.averageCharWidth()) + kPastSeen;
    cut_ = text.size() > part && InFont(*facts_, fm, text);
    LayOut(cut_ ? text.left(part) : text);
    if (cut_ && layout_.lineAt(0).cursorToX(part - kPastSeen) < seen) {
        cut_ = false; // narrow characters: the whole text after all
        LayOut(text);
    }
    layoutOf_ = text;
    laidOut_ = true;
}

void FieldEdit::LayOut(const QString& text) {
    // As QLineEdit lays out the text it shows.
    layout_.setText(text);
    layout_.setFont(font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    layout_.beginLayout();
    layout_.createLine();
    layout_.endLayout();
}

void FieldEdit::Draw(bool own) {
    if (own == own_) return;
    own_ = own;
    setEchoMode(own ? NoEcho : echo_);
}

QRect FieldEdit::TextRect() {
    if (textRect_.isNull()) {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        textRect_ =
            style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    }
    return textRect_;
}

bool FieldEdit::LeftAligned() const {
    return layoutDirection() == Qt::LeftToRight && alignment() == (Qt::AlignLeft | Qt::AlignVCenter);
}

bool FieldEdit::Fits() {
    return !cut_ && qRound(layout_.lineAt(0).naturalTextWidth()) + 1 <= TextRect().width() - 2 * kLineMargin;
}

bool FieldEdit::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // QLineEdit places the caret and the input method's window by its
        // own layout of the text.
        Draw(false);
        break;
    case QEvent::FontChange:
        laidOut_ = false;
        facts_ = nullptr;
        break;
    case QEvent::Resize:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        textRect_ = QRect();
        break;
    default:
        break;
    }
    const bool done = QLineEdit::event(e);
    // A field that lost the focus may draw its text again; one that drew it
    // looks again whether it still can, in a new font or size.
    if (e->type() == QEvent::FocusOut ||
        (own_ && (e->type() == QEvent::FontChange || e->type() == QEvent::Resize)))
        Draw(!hasSelectedText() && CanDraw(text(), cursorPosition()));
    return done;
}

void FieldEdit::paintEvent(QPaintEvent* e) {
    if (!own_) {
        QLineEdit::paintEvent(e);
        // QLineEdit's scroll is at the start after a text that fits, and
        // after one shown with the caret at its start when it was there
        // before.
        const bool fromStart = cursorPosition() == 0 && (echoMode() != Normal || Plain(text()));
        const bool fits = echoMode() == Normal && laidOut_ && layoutOf_ == text() && Fits();
        atStart_ = LeftAligned() && ((atStart_ && fromStart) || fits);
        return;
    }
    // What QLineEdit draws for a text without focus, caret or selection: the
    // panel, then the line centred in the text rectangle, its baseline where
    // QLineEdit puts it, clipped to the rectangle.
    QPainter p(this);
    PaintPanel(p, rect());
    const QRect r = TextRect();
    p.setClipRect(r);
    const QFontMetrics fm = fontMetrics();
    if (!facts_) facts_ = &FactsOf(font());
    const int top = r.y() + (r.height() - LineHeight(*facts_, fm, text()) + 1) / 2;
    const QPoint at(r.x() + kLineMargin, top - (qRound(layout_.lineAt(0).ascent()) - fm.ascent()));
    p.setPen(palette().text().color());
    layout_.draw(&p, at, {}, r);
    if (!facts_->warm) {
        facts_->warm = true;
        WarmUp(p, font());
    }
}

} // namespace qtbackend
