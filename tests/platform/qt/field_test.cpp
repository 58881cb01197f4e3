// The line edit of an edit peer draws the text of a field without the focus
// itself: what it draws must be what QLineEdit draws, pixel for pixel, and
// the field must behave as QLineEdit behaves once the user reaches it.
#include "platform/qt/peers/FieldEdit.h"
#include "tests/platform/qt/QtApp.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using qtbackend::FieldEdit;

QFont Font(const char* family, int pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The pixels that differ between two pictures of a field.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Two fields alike in a window: the first draws its text itself when it
// can; the second has a placeholder, with which QLineEdit always draws (the
// placeholder shows only in an empty field).
struct Fields : ::testing::Test {
    std::unique_ptr<QWidget> window;
    FieldEdit* own = nullptr;
    FieldEdit* qt = nullptr;

    void SetUp() override {
        QtApplication();
        window = std::make_unique<QWidget>();
        window->resize(800, 120);
        own = new FieldEdit(window.get());
        qt = new FieldEdit(window.get());
        qt->setPlaceholderText("-");
        own->setGeometry(10, 10, 200, 22);
        qt->setGeometry(10, 50, 200, 22);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override { window.reset(); }

    void Each(const std::function<void(FieldEdit&)>& change) {
        change(*own);
        change(*qt);
    }
    // Whether both fields look the same; `what` names the case.
    void ExpectAlike(const std::string& what) {
        EXPECT_EQ(Differing(own->grab().toImage(), qt->grab().toImage()), 0) << what;
    }
};

TEST_F(Fields, ATextDrawnByTheFieldIsDrawnAsQLineEditDrawsIt) {
    // In DejaVu Sans at 10 pixels and Liberation Serif at 15, a text's
    // bounding box (the font's ascent and descent, added before they are
    // rounded) is a pixel taller than the font's height: QLineEdit centres
    // the line by the box, a pixel higher in a field of even height for the
    // one, of odd height for the other.
    const QFont fonts[] = {Font("DejaVu Sans", 16, true),      Font("DejaVu Sans", 12, false),
                           Font("DejaVu Sans", 11, false),     Font("DejaVu Sans", 10, true),
                           Font("Liberation Sans", 13, false), Font("Liberation Serif", 15, true)};
    // Not the empty text: the second field would show its placeholder.
    const char* const texts[] = {
        "Furgone", "Città di Castello", "11/12/2026", "20:09",
        "ÀÉÈÌÒÙ È già qui", // accented capitals reach above some fonts' ascent
        "gjpqy |_ Qualità", // below the descent
        "Fiat Ducato 35 MH2 2.3 MultiJet 140 CV",
        "315/80 R22.5 156/150L Goodyear EfficientGrip; ruota di scorta di tipo ridotto",
        "Prezzo 1.250 € – “offerta”", // beyond Latin-1
        // Longer than any field: laid out only as far as it shows.
        "Affittati fiori fioriti, fil di ferro e file; WAVE AVVIATA: TTT LLL ... e così via fino alla fine",
        "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii.",
        "Ultima: ...................................................................... ½ ¾ ¤ ÿ",
        "Ελληνικά и кириллица", "  spazi in coda   ",
        // Drawn by QLineEdit.
        "Tab\tdentro",
        "riga\nnuova", // shown with a blank
        "שלום",        // right to left
    };
    const QSize sizes[] = {{200, 22}, {60, 22}, {414, 22}, {200, 23}};
    int cases = 0, drawnByItself = 0;
    for (const QFont& font : fonts)
        for (const QSize size : sizes)
            for (const char* text : texts) {
                Each([&](FieldEdit& f) {
                    f.setFont(font);
                    f.resize(size);
                    f.ShowText(QString::fromUtf8(text), 0);
                });
                ++cases;
                drawnByItself += own->DrawsItsText();
                ExpectAlike(font.family().toStdString() + " " + std::to_string(font.pixelSize()) +
                            (font.bold() ? " bold " : " ") + std::to_string(size.width()) + "x" +
                            std::to_string(size.height()) + ": " + text);
            }
    EXPECT_GT(drawnByItself, cases / 2); // the field's own drawing was the one compared
}

TEST_F(Fields, ColoursAndTheDisabledLookAreAlike) {
    Each([](FieldEdit& f) {
        f.setFont(Font("DejaVu Sans", 16, true));
        QPalette pal = f.palette();
        pal.setColor(QPalette::Active, QPalette::Text, QColor(0x1E, 0x3A, 0x5F));
        pal.setColor(QPalette::Inactive, QPalette::Text, QColor(0x1E, 0x3A, 0x5F));
        f.setPalette(pal);
        f.SetColors(QColor(0xF0, 0xF8, 0xFF), QColor(0x87, 0xCE, 0xEB));
        f.ShowText("AB 123 CD", 0);
    });
    ASSERT_TRUE(own->DrawsItsText());
    ExpectAlike("enabled");
    Each([](FieldEdit& f) { f.setEnabled(false); });
    ExpectAlike("disabled");
    Each([](FieldEdit& f) { f.setReadOnly(true); });
    ExpectAlike("disabled and read-only");
}

// QLineEdit keeps a scroll from its last paint: a long text the user ran to
// the end of, then shorter and longer texts from the program, in a field
// that has the focus and loses it.
TEST_F(Fields, ScrolledTextsAreShownAlikeAfterTheFocusLeaves) {
    const QString longer = "Contratto nazionale trasporti e logistica, rinnovo 2026";
    const QString shorter = "Breve";
    std::vector<std::pair<std::string, std::function<void(FieldEdit&)>>> steps = {
        {"long, at the end",
         [&](FieldEdit& f) {
             f.setFocus();
             f.ShowText(longer, 0);
             QTest::keyClick(&f, Qt::Key_End);
         }},
        {"focus gone", [&](FieldEdit&) { window->setFocus(); }},
        {"long from the start", [&](FieldEdit& f) { f.ShowText(longer + " bis", 0); }},
        {"short", [&](FieldEdit& f) { f.ShowText(shorter, 0); }},
        {"long again", [&](FieldEdit& f) { f.ShowText(longer, 0); }},
        {"long, caret inside", [&](FieldEdit& f) { f.ShowText(longer + " ter", 40); }},
        {"short again", [&](FieldEdit& f) { f.ShowText(shorter, 3); }},
    };
    std::vector<QImage> seen[2];
    for (int i = 0; i < 2; ++i) {
        FieldEdit& f = i == 0 ? *own : *qt;
        f.setFont(Font("DejaVu Sans", 16, true));
        for (auto& [name, step] : steps) {
            step(f);
            seen[i].push_back(f.grab().toImage());
        }
        window->setFocus();
    }
    for (std::size_t s = 0; s < steps.size(); ++s)
        EXPECT_EQ(Differing(seen[0][s], seen[1][s]), 0) << steps[s].first;
}

// The field that drew its text hands it back to QLineEdit when the user
// reaches it: a click puts the caret under the mouse, keys edit the text.
TEST_F(Fields, AClickIntoAFieldThatDrewItsTextPutsTheCaretUnderTheMouse) {
    own->setFont(Font("DejaVu Sans", 16, true));
    own->ShowText("Ducato", 0);
    own->grab();
    ASSERT_TRUE(own->DrawsItsText());
    const int x = 5 + QFontMetrics(own->font()).horizontalAdvance("Duc");
    QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(x, 11));
    EXPECT_FALSE(own->DrawsItsText());
    EXPECT_EQ(own->cursorPosition(), 3);
    QTest::keyClicks(own, "x");
    EXPECT_EQ(own->text(), QString("Ducxato"));
    // Left again, the field draws its text once more.
    window->setFocus();
    EXPECT_TRUE(own->DrawsItsText());
}

// A text set while the field is hidden is the one shown with the field; a
// password field never draws its text itself.
TEST_F(Fields, HiddenFieldsAndPasswordsShowWhatTheyHold) {
    own->hide();
    own->ShowText("Prima", 0);
    own->ShowText("Seconda", 0);
    Each([](FieldEdit& f) { f.show(); });
    qt->ShowText("Seconda", 0);
    ExpectAlike("shown again");

    Each([](FieldEdit& f) {
        f.SetEcho(QLineEdit::Password);
        f.ShowText("segreto", 0);
    });
    EXPECT_FALSE(own->DrawsItsText());
    EXPECT_EQ(own->echoMode(), QLineEdit::Password);
    ExpectAlike("password");
    Each([](FieldEdit& f) {
        f.SetEcho(QLineEdit::Normal);
        f.ShowText("segreto", 0);
    });
    EXPECT_TRUE(own->DrawsItsText());
    EXPECT_EQ(own->text(), QString("segreto"));
    ExpectAlike("password off");
}

} // namespace
