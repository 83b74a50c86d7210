#include "window/cargafoto.h"

#include "platform/client_dataset.h"
#include "platform/close_signals.h"
#include "platform/list_grid.h"
#include "platform/messages.h"
#include "window/cargafoto_widgets.h"
#include "window/glyphs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QWindow>

Tfcargafoto *fcargafoto = nullptr;

namespace {

constexpr quint16 VK_RETURN = 0x0D;
constexpr quint16 VK_ESCAPE = 0x1B;
constexpr quint16 VK_F2 = 0x71;
constexpr quint16 VK_F8 = 0x77;

// The window's faces are Windows ones; here they take their metric look-alikes.
void substituteFonts()
{
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"));
        return true;
    }();
    (void)done;
}

} // namespace

Tfcargafoto::Tfcargafoto(QWidget *parent) : QWidget(parent)
{
    substituteFonts();
    setObjectName(QStringLiteral("fcargafoto"));
    setWindowTitle(QStringLiteral("Importar imagenes documentos"));
    setWindowIcon(QIcon(glyphs::application()));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(350, 304);

    buildControls();
    buildComponents();
    wireEvents();
    buildPopupCommands();
    Servidor->setFocus(); // the first tab stop, once the window is activated

    centreOnDesktop();

    Application::guarded([this] { FormCreate(this); });
}

Tfcargafoto::~Tfcargafoto()
{
    // The children are destroyed after this, and moving the focus off them must not reach us.
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    if (fcargafoto == this)
        fcargafoto = nullptr;
}

void Tfcargafoto::wireEvents()
{
    // Every key of this window passes FormKeyDown before the focused control gets it.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &Tfcargafoto::watchCiaExit);

    auto click = [this](QToolButton *button, const char *name, void (Tfcargafoto::*handler)(QObject *)) {
        connect(button, &QToolButton::clicked, this,
                [=, this] { dispatch(name, [=, this] { (this->*handler)(button); }); });
    };
    click(SpeedButton1, "SpeedButton1Click", &Tfcargafoto::SpeedButton1Click);
    click(SpeedButton2, "SpeedButton2Click", &Tfcargafoto::SpeedButton2Click);
    click(SpeedButton3, "SpeedButton3Click", &Tfcargafoto::SpeedButton3Click);
    click(SpeedButton4, "SpeedButton4Click", &Tfcargafoto::SpeedButton4Click);

    auto item = [this](QAction *action, const char *name, void (Tfcargafoto::*handler)(QObject *)) {
        connect(action, &QAction::triggered, this,
                [=, this] { dispatch(name, [=, this] { (this->*handler)(action); }); });
    };
    item(ppmCopy, "ppmCopyClick", &Tfcargafoto::ppmCopyClick);
    item(ppmSelectAll, "ppmSelectAllClick", &Tfcargafoto::ppmSelectAllClick);
    item(ppmPreview, "ppmPreviewClick", &Tfcargafoto::ppmPreviewClick);
    item(ppmSaveSelection, "ppmSaveSelectionClick", &Tfcargafoto::ppmSaveSelectionClick);

    // Right click or the menu key over the missing-picture list.
    connect(DBGridEh2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGridEh2->viewport()->mapToGlobal(pos)); });
}

void Tfcargafoto::call(const char *name, const std::function<void()> &handler)
{
    if (handlerHook && handlerHook(name))
        return;
    handler();
}

void Tfcargafoto::dispatch(const char *name, const std::function<void()> &handler)
{
    // Caught here rather than in the event loop, so that no error unwinds through the toolkit.
    Application::guarded([&] { call(name, handler); });
}

void Tfcargafoto::watchCiaExit(QWidget *, QWidget *now)
{
    // The exit is the window's own focused control changing from Cia to another control. The
    // application's focus leaves the window for a box, a popup or another program and comes back
    // without changing it; a click into the window while it is inactive changes it with no direct
    // move from Cia, which shows only as the focus coming back to another control.
    if (!now || now->window() != this)
        return;
    const bool left = lastFocus_ == Cia && now != Cia;
    lastFocus_ = now;
    if (left)
        dispatch("CiaExit", [this] { CiaExit(Cia); });
}

bool Tfcargafoto::eventFilter(QObject *watched, QEvent *event)
{
    // A key press reaches the filter once per receiver: the window's platform window, then the
    // focused control and each parent it propagates to. Only the first comes exactly once whatever
    // the handler does meanwhile (a box it shows takes the focus out of the window, so the focus
    // cannot tell the later deliveries apart); the control it goes on to is the window's own.
    if (event->type() != QEvent::KeyPress || !windowHandle() || watched != windowHandle())
        return false;
    // While a modal box or a popup is up the keys are theirs.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    QWidget *target = focusWidget() ? focusWidget() : this;

    const auto *key = static_cast<QKeyEvent *>(event);
    bool consumed = false;
    Application::guarded([&] {
        quint16 vk = virtualKey(key->key());
        FormKeyDown(this, vk, key->modifiers());
        const bool enterFields = target == Servidor || target == Tusua || target == TClave || target == Cia
                                 || target == Dir;
        // Ctrl+Enter and Alt+Enter type no carriage return, so they are left alone.
        if (enterFields && virtualKey(key->key()) == VK_RETURN
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QChar ch(VK_RETURN);
            Enteratab(target, ch);
            consumed = ch.isNull();
        }
    });
    return consumed;
}

void Tfcargafoto::closeEvent(QCloseEvent *event)
{
    TCloseAction action = caHide;
    bool closed = false;
    Application::guarded([&] {
        FormClose(this, action);
        closed = true;
    });
    if (!closed || action == caNone) {
        event->ignore();
        return;
    }
    event->accept();
    // The main window closing ends the program once the current event has been handled.
    if (this == fcargafoto) {
        // The end closes the connection, which waits for good on a server that stopped answering.
        // Neither Esc nor the button: the close box (a signal's close keeps the watch it has).
        CloseSignals::watchClose(closeWay_ ? closeWay_ : "botón Cerrar");
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

void Tfcargafoto::centreOnDesktop()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->virtualGeometry().center());
        move(frame.topLeft());
    }
}

void Tfcargafoto::showEvent(QShowEvent *event)
{
    // Centred again once the frame is known.
    if (!placed_) {
        placed_ = true;
        centreOnDesktop();
    }
    QWidget::showEvent(event);
}

void Tfcargafoto::FormKeyDown(QObject *, quint16 &Key, Qt::KeyboardModifiers Shift)
{
    if (Shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))
        return;
    if (Key == VK_F8 && SpeedButton4->isEnabled())
        call("SpeedButton4Click", [this] { SpeedButton4Click(this); });
    if (Key == VK_F2 && SpeedButton3->isEnabled())
        call("SpeedButton3Click", [this] { SpeedButton3Click(this); });
    if (Key == VK_ESCAPE)
        call("SpeedButton2Click", [this] { SpeedButton2Click(this); });
}

void Tfcargafoto::Enteratab(QObject *, QChar &Key)
{
    if (Key.unicode() == VK_RETURN) {
        Key = QChar();
        selectNextTabStop(true);
    }
}

void Tfcargafoto::SpeedButton2Click(QObject *Sender)
{
    // The button sends itself; the Esc key sends the window.
    closeWay_ = Sender == SpeedButton2 ? "Esc: Cancelar" : "Esc";
    close();
    closeWay_ = nullptr;
}

void Tfcargafoto::FormClose(QObject *, TCloseAction &Action)
{
    CRepcliente->close();
    Action = caFree;
}

void Tfcargafoto::showBanner(const QString &text)
{
    Panel5->setCaption(text);
    Panel5->show();
    // A repaint of the window alone leaves out the controls that cover it: mark them all first.
    for (QWidget *w : findChildren<QWidget *>())
        w->update();
    repaint();
}

void Tfcargafoto::hideBanner()
{
    Panel5->hide();
}

void Tfcargafoto::selectNextTabStop(bool forward)
{
    focusNextPrevChild(forward);
}

quint16 Tfcargafoto::virtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return quint16(0x70 + (qtKey - Qt::Key_F1));
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return quint16(qtKey);
    switch (qtKey) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Space: return 0x20;
    default: return 0;
    }
}
