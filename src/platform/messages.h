#pragma once
// The program's message boxes and its error display.
#include <QApplication>
#include <QString>
#include <functional>

namespace messages {

// The application's title: the program file's name up to its first dot, the first letter upper case,
// the rest lower case ("Cargafot").
QString applicationTitle();

// Flags of the application's message box, as the program passes them.
constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
// Results of a box.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

enum class BoxKind { Plain, Error, Application, Confirm };
struct Box {
    BoxKind kind;
    QString caption;
    QString text;
    int flags = 0;
};

// Plain message box: the text, one OK button, no icon, the application's title as caption; modal.
void showMessage(const QString &text);
// Error box of the error display: error icon, OK, the application's title as caption; modal.
void showError(const QString &text);
// The application's message box (Application.MessageBox): text, caption and flags; modal.
int messageBox(const QString &text, const QString &caption, int flags);
// A confirmation (question icon, OK and Cancel, the application's title as caption); true for OK.
bool confirm(const QString &text);
// The modal error dialog of the configuration lookup: caption "Error", error icon, single "OK",
// centred on the screen.
void errorDialog(const QString &text);

// Tests take the boxes instead of the screen: while an interceptor is set, every box goes to it
// (its result is the box's result) and nothing is shown. Pass nullptr to show boxes again.
void setInterceptor(std::function<int(const Box &)> interceptor);

} // namespace messages

// The application object: an error that escapes an event handler is shown by the error display
// and the message loop goes on.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // Runs a piece of work (a creation handler) the same way: an error is shown and the caller goes on.
    static void guarded(const std::function<void()> &work);
};
