#pragma once
// The line edit of an edit peer. Its panel is its fill and a one-pixel border
// in its own colours (the field highlight), drawn by the field itself rather
// than through a style sheet, which would cost a style pass at every repaint.
//
// A field without the focus that shows a plain text from its start (what a
// browsed card shows in every field) draws that text itself, from a layout
// of its own, exactly as QLineEdit would draw it; QLineEdit then keeps the
// text without laying it out (no echo), so that a new text is laid out once
// rather than twice (once when set and once more when painted, where
// QLineEdit measures the text's height anew). Whenever the field takes the
// focus or the mouse, or shows anything else (a selection, a password, a
// scrolled or aligned text), QLineEdit shows the text and paints it itself.
#include <QLineEdit>
#include <QTextLayout>

namespace qtbackend {

class FieldEdit final : public QLineEdit {
public:
    explicit FieldEdit(QWidget* parent);

    // Fill and border of the enabled field; disabled, the platform's
    // disabled colours.
    void SetColors(const QColor& fill, const QColor& stroke);
    void PaintPanel(QPainter& p, const QRect& r) const;

    // How the text is shown: Normal or Password.
    void SetEcho(EchoMode mode);
    // The text with the caret there and nothing selected, or with a
    // selection (positions in UTF-16 units).
    void ShowText(const QString& text, int caret);
    void ShowSelection(const QString& text, int start, int length);
    // Whether the field draws its text itself at present, rather than
    // QLineEdit.
    bool DrawsItsText() const { return own_; }

    // What the fields know of a font, kept for the program's life.
    struct FontFacts;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Whether the field can draw `text` itself with the caret there; lays the
    // text out when it may.
    bool CanDraw(const QString& text, int caret);
    void Layout(const QString& text);
    void LayOut(const QString& text);
    void Draw(bool own);
    // Where QLineEdit puts its line (the field's rectangle less its margins).
    QRect TextRect();
    bool LeftAligned() const;
    bool Fits();

    QColor fill_ = Qt::white;
    QColor stroke_ = Qt::gray;
    EchoMode echo_ = Normal;
    bool own_ = false;
    // QLineEdit keeps a horizontal scroll from its last paint, on which its
    // next paint and its clicks depend: the field draws its text only while
    // that scroll is known to be at the text's start, as its own drawing
    // leaves it.
    bool atStart_ = true;
    QRect textRect_; // null until asked for after a change of size
    QTextLayout layout_;
    QString layoutOf_;           // the text layout_ was made for
    bool laidOut_ = false;       // layout_ holds layoutOf_ in the present font
    bool cut_ = false;           // layout_ holds only the start of layoutOf_
    FontFacts* facts_ = nullptr; // what is known of the font (see FieldEdit.cpp)
};

} // namespace qtbackend
