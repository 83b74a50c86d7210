// The server box and the file-type box: what the operator typed or picked is what they hold, and a
// wheel turn over one that does not have the focus neither changes it nor takes the focus.
#include "cargafoto_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>

namespace {

using Calls = std::vector<std::string>;

// A wheel turn (one notch down) over the middle of a widget, as the platform delivers it.
void turnWheel(QWidget *over)
{
    const QPointF at = QRectF(over->rect()).center();
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(over, &wheel);
    QApplication::processEvents();
}

} // namespace

TEST_F(CargafotoTest, ATypedFileTypeStaysAsTypedLetterCaseIncluded)
{
    Tfcargafoto &win = shown();
    // Typed texts that match an entry in another letter case, or begin like one.
    const char *typed[] = {"JPG", "Jpg", "BMP", "jp", "b", "JPEG"};
    struct Ending {
        const char *name;
        std::function<void()> leave;
    };
    const Ending endings[] = {
        {"Enter", [&] { press(Qt::Key_Return); }},
        {"Tab", [&] { press(Qt::Key_Tab); }},
        {"Enter, then Tab", [&] { press(Qt::Key_Return); press(Qt::Key_Tab); }},
        {"a click into the folder", [&] { QTest::mouseClick(win.Dir, Qt::LeftButton); }},
    };
    for (const char *text : typed) {
        for (const Ending &e : endings) {
            const std::string name = std::string(text) + ", " + e.name;
            win.LDoc->setFocus();
            win.LDoc->setEditText(QString());
            QTest::keyClicks(win.LDoc, QString::fromLatin1(text));
            e.leave();
            EXPECT_EQ(win.LDoc->currentText(), QString::fromLatin1(text)) << name;
            EXPECT_EQ(win.LDoc->count(), 2) << name;
        }
    }
}

TEST_F(CargafotoTest, PickingAFileTypeStillGivesTheEntry)
{
    Tfcargafoto &win = shown();
    win.LDoc->setFocus();
    QTest::keyClicks(win.LDoc, QStringLiteral("JPG"));

    // From the open list: the second entry.
    press(Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = win.LDoc->view();
    ASSERT_TRUE(list->isVisible());
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(win.LDoc->currentText(), QStringLiteral("bmp"));
    press(Qt::Key_Tab);
    EXPECT_EQ(win.LDoc->currentText(), QStringLiteral("bmp"));

    // With the arrow keys, from the entry shown.
    win.LDoc->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(win.LDoc->currentText(), QStringLiteral("jpg"));
    press(Qt::Key_Tab);
    EXPECT_EQ(win.LDoc->currentText(), QStringLiteral("jpg"));
}

TEST_F(CargafotoTest, AWheelTurnOverAnUnfocusedDropDownChangesNothing)
{
    Tfcargafoto &win = shown();
    ASSERT_EQ(win.Servidor->count(), 2);
    struct Case {
        const char *name;
        QComboBox *box;
        QWidget *under; // what the pointer is over
    };
    const Case cases[] = {
        {"server box", win.Servidor, win.Servidor},
        {"file-type box", win.LDoc, win.LDoc},
        {"file-type box's text", win.LDoc, win.LDoc->lineEdit()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.box->focusPolicy(), Qt::StrongFocus) << c.name;
        win.Servidor->setCurrentIndex(0);
        win.LDoc->setCurrentIndex(0);
        win.Cia->setFocus();
        calls.clear();

        // Focus in the company field: the box keeps its entry and the company field its focus, so
        // no connection step runs.
        turnWheel(c.under);
        EXPECT_EQ(c.box->currentIndex(), 0) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), win.Cia) << c.name;
        EXPECT_EQ(calls, Calls{}) << c.name;

        // Once it has the focus (a click or a key gave it), a wheel turn over it moves its entry.
        if (c.under == c.box) {
            c.box->setFocus();
            turnWheel(c.under);
            EXPECT_EQ(c.box->currentIndex(), 1) << c.name;
        }
    }
}
