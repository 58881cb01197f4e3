#pragma once
// The line edit of an edit peer. Its panel is its fill and a one-pixel border
// in its own colours (the field highlight), drawn by the field itself rather
// than through a style sheet, which would cost a style pass at every repaint.
// The text is QLineEdit's own, which repaints the field whenever what it
// shows changes.
#include <QLineEdit>

namespace qtbackend {

class FieldEdit final : public QLineEdit {
public:
    explicit FieldEdit(QWidget* parent);

    // Fill and border of the enabled field; disabled, the platform's
    // disabled colours.
    void SetColors(const QColor& fill, const QColor& stroke);
    void PaintPanel(QPainter& p, const QRect& r) const;

    // The text with the caret there and nothing selected, or with a
    // selection (positions in UTF-16 units).
    void ShowText(const QString& text, int caret);
    void ShowSelection(const QString& text, int start, int length);

private:
    QColor fill_ = Qt::white;
    QColor stroke_ = Qt::gray;
};

} // namespace qtbackend
