/*
 * Every box goes through one local show function: while an interceptor is set the box is handed to
 * it and nothing appears, otherwise a modal QMessageBox is built with line breaks normalised,
 * plain-text rendering and OK or OK and Cancel buttons. The public functions differ only in the
 * caption, flags and icon they pass. Application wraps each event delivery in guarded, which shows
 * a caught Exception, bad_alloc or std::exception through showError so the event loop keeps
 * running.
 */
#include "platform/messages.h"

#include "platform/errors.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace messages {
namespace {

// The hook is a function-local static, so it exists on first use whatever order files initialise
// their statics in.
std::function<int(const Box &)> &interceptor()
{
    static std::function<int(const Box &)> hook;
    return hook;
}

int show(const Box &box, QMessageBox::Icon icon, bool centreOnScreen = false)
{
    if (interceptor())
        return interceptor()(box);
    // Only the low four bits choose the buttons: MB_OKCANCEL | MB_ICONQUESTION is 0x21, masks to
    // 0x01 and gets OK and Cancel, while MB_ICONERROR masks to 0x00 and gets OK alone.
    const bool okCancel = (box.flags & 0x0F) == MB_OKCANCEL;
    // The system's boxes break lines at a CR too; Qt's break only at LF.
    QString shown = box.text;
    // CR LF is replaced first so the lone-CR pass cannot turn it into two breaks: "a\r\nb\rc"
    // becomes "a\nb\nc".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox mb(icon, box.caption, shown, okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                   QApplication::activeWindow());
    // Texts come from outside (paths, company codes, server messages): a leading "<b>" must not
    // turn them into markup.
    mb.setTextFormat(Qt::PlainText);
    if (centreOnScreen) {
        // The box is sized before it is moved, so rect() gives its final size and the computed
        // centre is right.
        mb.adjustSize();
        if (QScreen *screen = QGuiApplication::primaryScreen())
            mb.move(screen->availableGeometry().center() - mb.rect().center());
    }
    // Every result other than Cancel maps to IDOK.
    return mb.exec() == QMessageBox::Cancel ? IDCANCEL : IDOK;
}

} // namespace

QString applicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty())
        name = QStringLiteral("cargafot");
    // For "CARGAFOT.bin" this keeps "CARGAFOT", which the last line turns into "Cargafot"; a name
    // that starts with a dot yields an empty section and an empty title.
    name = name.section(QLatin1Char('.'), 0, 0);
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

void showMessage(const QString &text)
{
    show({BoxKind::Plain, applicationTitle(), text, MB_OK}, QMessageBox::NoIcon);
}

void showError(const QString &text)
{
    show({BoxKind::Error, applicationTitle(), text, MB_ICONERROR}, QMessageBox::Critical);
}

int messageBox(const QString &text, const QString &caption, int flags)
{
    return show({BoxKind::Application, caption, text, flags},
                (flags & MB_ICONERROR) ? QMessageBox::Critical : QMessageBox::NoIcon);
}

bool confirm(const QString &text)
{
    return show({BoxKind::Confirm, applicationTitle(), text, MB_OKCANCEL | MB_ICONQUESTION},
                QMessageBox::Question) == IDOK;
}

void errorDialog(const QString &text)
{
    show({BoxKind::Error, QStringLiteral("Error"), text, MB_ICONERROR}, QMessageBox::Critical, true);
}

void setInterceptor(std::function<int(const Box &)> hook)
{
    interceptor() = std::move(hook);
}

} // namespace messages

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    // When guarded catches an error, handled keeps its false and the event is reported as not
    // handled.
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void Application::guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Exception &e) {
        // Exception is tried first; bad_alloc comes before std::exception because it derives from
        // it and would otherwise be shown by what(). Other thrown types are not caught here.
        messages::showError(e.message());
    } catch (const std::bad_alloc &) {
        messages::showError(QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        messages::showError(QString::fromLocal8Bit(e.what()));
    }
}
