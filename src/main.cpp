// The program cargafot: the application object, the data module, then the main window.
#include "data/dm.h"
#include "platform/close_signals.h"
#include "platform/messages.h"
#include "window/cargafoto.h"
#include "window/glyphs.h"

#include <csignal>

int main(int argc, char **argv)
{
    // A write past the file-size limit fails with EFBIG, as on a full disk, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    Application app(argc, argv);
    QApplication::setWindowIcon(QIcon(glyphs::application()));
    // From the start, so that a signal during the start-up ends the program once the window runs.
    CloseSignals closeSignals;

    Application::guarded([] { fdm = new Tfdm; });
    fcargafoto = new Tfcargafoto; // runs FormCreate, whose errors it shows itself
    fcargafoto->show();
    // SIGINT, SIGTERM and SIGHUP close the window, as its close box does.
    closeSignals.deliverTo([] {
        if (fcargafoto)
            fcargafoto->close();
    });
    const int result = app.exec();

    // Released in the reverse order of creation; the data module closes the connection. A server that
    // stopped answering holds this up for good: the close's watch, until closeSignals goes, ends it.
    delete fcargafoto;
    delete fdm;
    fdm = nullptr;
    shutDownDatabaseClient();
    return result;
}
