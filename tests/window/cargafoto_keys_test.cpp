// The window's keys and focus: F2, F8 and Esc, Enter as Tab, the tab cycle, the company field's
// exit, closing, and errors that escape a handler.
#include "cargafoto_fixture.h"

#include "platform/close_signals.h"
#include "platform/errors.h"
#include "platform/list_grid.h"

#include <QComboBox>
#include <algorithm>
#include <csignal>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

using Calls = std::vector<std::string>;

// Counts the key presses that reach one control.
struct KeyCounter : QObject {
    std::vector<int> keys;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent *>(e)->key());
        return false;
    }
};

struct ShortcutCase {
    const char *label;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool connected; // F2 and F8 enabled
    Calls expected;
};

const ShortcutCase kShortcuts[] = {
    {"F2 before connecting", Qt::Key_F2, Qt::NoModifier, false, {}},
    {"F8 before connecting", Qt::Key_F8, Qt::NoModifier, false, {}},
    {"Esc before connecting", Qt::Key_Escape, Qt::NoModifier, false, {"SpeedButton2Click"}},
    {"F2", Qt::Key_F2, Qt::NoModifier, true, {"SpeedButton3Click"}},
    {"F8", Qt::Key_F8, Qt::NoModifier, true, {"SpeedButton4Click"}},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, true, {"SpeedButton2Click"}},
    {"keypad F2", Qt::Key_F2, Qt::KeypadModifier, true, {"SpeedButton3Click"}},
    {"Shift+F2", Qt::Key_F2, Qt::ShiftModifier, true, {}},
    {"Ctrl+F8", Qt::Key_F8, Qt::ControlModifier, true, {}},
    {"Alt+Esc", Qt::Key_Escape, Qt::AltModifier, true, {}},
    {"Shift+Esc", Qt::Key_Escape, Qt::ShiftModifier, true, {}},
    {"Ctrl+Alt+F2", Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier, true, {}},
    {"F5", Qt::Key_F5, Qt::NoModifier, true, {}},
};

} // namespace

TEST_F(CargafotoTest, ShortcutsRunTheirButtonOnceAndOnlyWithoutModifiers)
{
    Tfcargafoto &win = shown();
    win.GroupBox3->show();
    // From an edit field, a list grid and the editable file-type box alike.
    for (QWidget *focus : std::initializer_list<QWidget *>{win.Tusua, win.DBGridEh2, win.LDoc}) {
        for (const ShortcutCase &c : kShortcuts) {
            win.SpeedButton3->setEnabled(c.connected);
            win.SpeedButton4->setEnabled(c.connected);
            focus->setFocus();
            calls.clear();
            KeyCounter received;
            focus->installEventFilter(&received);
            press(c.key, c.modifiers);
            focus->removeEventFilter(&received);
            const std::string where = std::string(c.label) + " in " + focus->objectName().toStdString();
            EXPECT_EQ(calls, c.expected) << where;
            // Acted on or not, the focused control still gets the key.
            EXPECT_EQ(std::count(received.keys.begin(), received.keys.end(), c.key), 1) << where;
        }
    }
}

TEST_F(CargafotoTest, AKeyRunsItsHandlerOnceWhenTheHandlerTakesTheFocusOutOfTheWindow)
{
    Tfcargafoto &win = shown();
    enableBarButtons();
    win.GroupBox3->show();
    // As a real box does: once it is closed the application has no focused control until the window
    // is activated again, and the key goes on to the window's own focused control.
    win.handlerHook = [this](const char *name) {
        calls.emplace_back(name);
        QApplication::setActiveWindow(nullptr);
        return true;
    };
    const std::pair<int, const char *> keys[] = {
        {Qt::Key_F2, "SpeedButton3Click"}, {Qt::Key_F8, "SpeedButton4Click"}, {Qt::Key_Escape, "SpeedButton2Click"}};
    for (QWidget *focus : std::initializer_list<QWidget *>{win.Cia, win.DBGridEh2, win.LDoc}) {
        for (const auto &[key, handler] : keys) {
            QApplication::setActiveWindow(&win);
            focus->setFocus();
            calls.clear();
            KeyCounter received;
            focus->installEventFilter(&received);
            press(key);
            focus->removeEventFilter(&received);
            const std::string where = std::string(handler) + " from " + focus->objectName().toStdString();
            EXPECT_EQ(calls, Calls{handler}) << where;
            EXPECT_EQ(std::count(received.keys.begin(), received.keys.end(), key), 1) << where;
        }
    }
    // Enter leaving the company field: its exit runs once and the focus moves on once.
    QApplication::setActiveWindow(&win);
    win.Cia->setFocus();
    calls.clear();
    press(Qt::Key_Return);
    EXPECT_EQ(calls, Calls{"CiaExit"});
    EXPECT_EQ(win.focusWidget(), win.LDoc);
}

TEST_F(CargafotoTest, DisabledButtonsIgnoreClicks)
{
    Tfcargafoto &win = shown();
    struct Click {
        QToolButton *button;
        const char *handler;
    };
    const Click clicks[] = {{win.SpeedButton1, "SpeedButton1Click"},
                            {win.SpeedButton2, "SpeedButton2Click"},
                            {win.SpeedButton3, "SpeedButton3Click"},
                            {win.SpeedButton4, "SpeedButton4Click"}};
    for (const Click &c : clicks)
        QTest::mouseClick(c.button, Qt::LeftButton);
    EXPECT_EQ(calls, (Calls{"SpeedButton1Click", "SpeedButton2Click"}));

    calls.clear();
    enableBarButtons();
    for (const Click &c : clicks)
        QTest::mouseClick(c.button, Qt::LeftButton);
    EXPECT_EQ(calls, (Calls{"SpeedButton1Click", "SpeedButton2Click", "SpeedButton3Click", "SpeedButton4Click"}));
    // A click leaves the focus where it was.
    EXPECT_EQ(QApplication::focusWidget(), win.Servidor);
}

TEST_F(CargafotoTest, EveryWayOfClosingClosesTheMissingList)
{
    takeCalls = false; // the real closing
    struct Way {
        const char *label;
        std::function<void(CargafotoTest &)> close;
    };
    const Way ways[] = {
        {"Esc", [](CargafotoTest &t) { t.press(Qt::Key_Escape); }},
        {"Esc in a list", [](CargafotoTest &t) {
             t.w->GroupBox3->show();
             t.w->DBGridEh2->setFocus();
             t.press(Qt::Key_Escape);
         }},
        {"Esc: Cancelar", [](CargafotoTest &t) { QTest::mouseClick(t.w->SpeedButton2, Qt::LeftButton); }},
        {"close box", [](CargafotoTest &t) { t.w->close(); }},
    };
    for (const Way &way : ways) {
        w.reset();
        Tfcargafoto &win = shown();
        win.CRepcliente->createDataSet();
        ASSERT_TRUE(win.CRepcliente->active());
        way.close(*this);
        EXPECT_FALSE(win.isVisible()) << way.label;
        EXPECT_FALSE(win.CRepcliente->active()) << way.label;
    }

    // Shift+Esc closes nothing.
    w.reset();
    Tfcargafoto &win = shown();
    press(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(win.isVisible());
}

// Closing the main window ends the program, whose connection may then wait on a silent server: each
// way the operator closes it is watched under its own name; a signal's close keeps its own watch.
TEST_F(CargafotoTest, EachWayTheOperatorClosesTheWindowIsWatchedUnderItsName)
{
    takeCalls = false; // the real closing
    struct Way {
        const char *label;
        std::function<void(CargafotoTest &)> close;
        const char *watched;
    };
    const Way ways[] = {
        {"Esc", [](CargafotoTest &t) { t.press(Qt::Key_Escape); }, "Esc"},
        {"Esc in a list", [](CargafotoTest &t) {
             t.w->GroupBox3->show();
             t.w->DBGridEh2->setFocus();
             t.press(Qt::Key_Escape);
         }, "Esc"},
        {"Esc: Cancelar", [](CargafotoTest &t) { QTest::mouseClick(t.w->SpeedButton2, Qt::LeftButton); },
         "Esc: Cancelar"},
        {"close box", [](CargafotoTest &t) { t.w->windowHandle()->close(); }, "botón Cerrar"},
        // The close main asks for on a signal, which has its own watch.
        {"SIGTERM", [](CargafotoTest &t) {
             std::raise(SIGTERM);
             t.w->close();
         }, nullptr},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.label);
        w.reset();
        Tfcargafoto &win = shown();
        CloseSignals watch;
        fcargafoto = &win;
        way.close(*this);
        fcargafoto = nullptr;
        EXPECT_FALSE(win.isVisible());
        EXPECT_STREQ(CloseSignals::watchedClose(), way.watched);
    }

    // Only the main window's close ends the program.
    w.reset();
    Tfcargafoto &win = shown();
    CloseSignals watch;
    press(Qt::Key_Escape);
    EXPECT_FALSE(win.isVisible());
    EXPECT_EQ(CloseSignals::watchedClose(), nullptr);
}

TEST_F(CargafotoTest, EnterInTheOriginAndFolderFieldsMovesOnLikeTab)
{
    Tfcargafoto &win = shown();
    struct Step {
        QWidget *field;
        QWidget *next;
    };
    const Step steps[] = {
        {win.Servidor, win.Tusua}, {win.Tusua, win.TClave}, {win.TClave, win.Cia},
        {win.Cia, win.LDoc},       {win.Dir, win.Servidor}, {win.LDoc, win.LDoc}, // LDoc keeps it
    };
    for (const Step &s : steps) {
        const std::string name = s.field->objectName().toStdString();
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            s.field->setFocus();
            KeyCounter received;
            s.field->installEventFilter(&received);
            press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            s.field->removeEventFilter(&received);
            EXPECT_EQ(QApplication::focusWidget(), s.next) << name << " key " << key;
            // The five fields never see the Enter; the file-type box gets it as any key.
            EXPECT_EQ(received.keys.size(), s.field == win.LDoc ? 1u : 0u) << name;
        }
        if (s.field != win.LDoc) {
            s.field->setFocus();
            press(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), s.next) << name << " Tab";
        }
    }
    // Texts typed before are left as they were.
    win.Tusua->setFocus();
    QTest::keyClicks(win.Tusua, QStringLiteral("ana"));
    win.Tusua->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(win.Tusua->text(), QStringLiteral("ana"));
    // Shift+Enter is still an Enter; Ctrl+Enter types no carriage return and moves nothing.
    win.Tusua->setFocus();
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), win.TClave);
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), win.TClave);
}

TEST_F(CargafotoTest, TheFocusCycleTakesTheShownListsInTurn)
{
    Tfcargafoto &win = shown();
    struct Case {
        bool found, missing;
        std::vector<QWidget *> cycle; // from Servidor back to it
    };
    const std::vector<QWidget *> fields{win.Servidor, win.Tusua, win.TClave, win.Cia, win.LDoc, win.Dir};
    auto with = [&](std::vector<QWidget *> tail) {
        std::vector<QWidget *> all = fields;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const Case cases[] = {
        {false, false, with({})},
        {true, false, with({win.DBGridEh1})},
        {false, true, with({win.DBGridEh2})},
        // GrEncontrados lies wholly beneath GroupBox3, and its grid keeps its turn.
        {true, true, with({win.DBGridEh1, win.DBGridEh2})},
    };
    for (const Case &c : cases) {
        win.GrEncontrados->setVisible(c.found);
        win.GroupBox3->setVisible(c.missing);
        win.Servidor->setFocus();
        std::vector<QWidget *> seen{QApplication::focusWidget()};
        for (size_t i = 0; i < c.cycle.size(); ++i) {
            win.selectNextTabStop();
            seen.push_back(QApplication::focusWidget());
        }
        std::vector<QWidget *> expected = c.cycle;
        expected.push_back(win.Servidor);
        EXPECT_EQ(seen, expected) << "found " << c.found << " missing " << c.missing;

        // Enter in the folder field lands on the first shown list, else on the server box.
        win.Dir->setFocus();
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.cycle[fields.size() % c.cycle.size()]);
    }
}

TEST_F(CargafotoTest, LeavingTheCompanyFieldForAnotherControlRunsItsExit)
{
    Tfcargafoto &win = shown();
    win.Cia->setFocus();
    calls.clear();

    // Another window taking the activation is no exit, nor is coming back.
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    EXPECT_EQ(QApplication::focusWidget(), win.Cia);
    // Nor is a popup opening over it.
    QMenu popup;
    popup.addAction(QStringLiteral("x"));
    popup.popup(win.Cia->mapToGlobal(QPoint(5, 5)));
    QApplication::processEvents();
    popup.hide();
    QApplication::processEvents();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    EXPECT_EQ(QApplication::focusWidget(), win.Cia);
    EXPECT_EQ(calls, Calls{});

    // A click into another field while another window is active moves the window's own focus with
    // no direct move from Cia: the exit comes when the window is active again.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    win.Dir->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(calls, Calls{});
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    EXPECT_EQ(QApplication::focusWidget(), win.Dir);
    EXPECT_EQ(calls, Calls{"CiaExit"});
    calls.clear();
    win.Cia->setFocus();

    // Enter, Tab, Shift+Tab and a click into another field are.
    press(Qt::Key_Return);
    EXPECT_EQ(calls, Calls{"CiaExit"});
    win.Cia->setFocus();
    press(Qt::Key_Tab);
    win.Cia->setFocus();
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), win.TClave);
    win.Cia->setFocus();
    QTest::mouseClick(win.Dir, Qt::LeftButton);
    EXPECT_EQ(calls, (Calls{"CiaExit", "CiaExit", "CiaExit", "CiaExit"}));
    // Leaving another field is not.
    press(Qt::Key_Tab);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(CargafotoTest, AnErrorEscapingAHandlerIsShownAndTheWindowGoesOn)
{
    Tfcargafoto &win = shown();
    enableBarButtons();
    int failures = 0;
    win.handlerHook = [&](const char *name) {
        calls.emplace_back(name);
        if (std::string(name) != "SpeedButton2Click" && failures++ < 3)
            throw EDatabaseError(QStringLiteral("connection refused"));
        return true;
    };
    win.Tusua->setFocus();
    press(Qt::Key_F2);
    QTest::mouseClick(win.SpeedButton4, Qt::LeftButton);
    win.Cia->setFocus();
    press(Qt::Key_Tab); // the company field's exit
    ASSERT_EQ(boxes.size(), 3u);
    for (const messages::Box &box : boxes) {
        EXPECT_EQ(box.kind, messages::BoxKind::Error);
        EXPECT_EQ(box.caption, QStringLiteral("Test_window"));
        EXPECT_EQ(box.text, QStringLiteral("connection refused"));
    }
    // Still open and answering.
    EXPECT_TRUE(win.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), win.LDoc);
    press(Qt::Key_F2);
    EXPECT_EQ(calls, (Calls{"SpeedButton3Click", "SpeedButton4Click", "CiaExit", "SpeedButton3Click"}));
    EXPECT_EQ(boxes.size(), 3u);
}
