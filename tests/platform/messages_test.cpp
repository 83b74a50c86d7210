// The program's boxes as they come up on the screen (no interceptor): texts from outside are shown
// as they stand, never as markup.
#include "platform/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {

struct Seen {
    bool came = false;
    QString caption;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Shows a box through `show`, reads it while it is up, then closes it with OK.
Seen whileUp(const std::function<void()> &show)
{
    Seen seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        seen.came = true;
        seen.caption = box->windowTitle();
        seen.text = label ? label->text() : QString();
        seen.format = label ? label->textFormat() : Qt::AutoText;
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    show();
    return seen;
}

} // namespace

TEST(Messages, EveryBoxShowsItsTextAsItStandsNotAsMarkup)
{
    // A company code that starts like markup, and a server message of several lines.
    const QString company = QStringLiteral("<b>01");
    const QString lines = QStringLiteral("<i>unavailable database</i>\n-I/O error for file \"<b>01\"");
    struct Case {
        const char *name;
        QString text;
        std::function<void(const QString &)> show;
    };
    const Case cases[] = {
        {"plain box", company, [](const QString &t) { messages::showMessage(t); }},
        {"error box", lines, [](const QString &t) { messages::showError(t); }},
        {"application box", company,
         [](const QString &t) { messages::messageBox(t, QStringLiteral("Error"), messages::MB_ICONERROR); }},
        {"confirm box", lines, [](const QString &t) { messages::confirm(t); }},
        {"configuration error dialog", company, [](const QString &t) { messages::errorDialog(t); }},
        {"error display", lines,
         [](const QString &t) { Application::guarded([&] { throw std::runtime_error(t.toStdString()); }); }},
    };
    for (const Case &c : cases) {
        const Seen seen = whileUp([&] { c.show(c.text); });
        ASSERT_TRUE(seen.came) << c.name;
        EXPECT_EQ(seen.format, Qt::PlainText) << c.name;
        EXPECT_EQ(seen.text, c.text) << c.name;
    }
}
