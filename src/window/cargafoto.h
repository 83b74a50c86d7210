#pragma once
// Tfcargafoto: the program's one window (single instance fcargafoto). It owns every control and the
// in-memory lists with their providers; the handlers of each step live in cargafoto_*.cpp.
#include "window/checked_columns.h"
#include "window/report/print_dbgrid.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class BevelPanel;
class TClientDataSet;
class TDataSetProvider;
class TDataSource;
class TDBGridEh;
class TDBNavigator;
class TPrintPreview;
class TSaveDialog;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

class Tfcargafoto : public QWidget {
    Q_OBJECT
public:
    // Builds the controls and components, binds the providers to fdm's data sets by name, then runs
    // FormCreate; an error there is shown and the window is built all the same.
    explicit Tfcargafoto(QWidget *parent = nullptr);
    ~Tfcargafoto() override;

    // Controls, parent by parent in the order of their creation.
    QGroupBox *GroupBox1;
    QLabel *Label5;
    QLabel *Label8;
    QLabel *Label9;
    QLabel *Label6;
    QComboBox *Servidor;
    QLineEdit *Tusua;
    QLineEdit *TClave;
    QLineEdit *Cia;
    BevelPanel *Panel1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    QGroupBox *GroupBox2;
    QLabel *Label12;
    QLabel *Label11;
    QToolButton *SpeedButton1;
    QLineEdit *Dir;
    QComboBox *LDoc;
    BevelPanel *Panel2;
    QLabel *Label2;
    BevelPanel *Panel5;
    QGroupBox *GrEncontrados;
    TDBGridEh *DBGridEh1;
    TDBNavigator *DBNavigator1;
    QGroupBox *GroupBox3;
    TDBGridEh *DBGridEh2;
    TDBNavigator *DBNavigator2;

    // Found list of the import.
    TClientDataSet *CEncontrados;
    TDataSource *DRepcliente;
    // Article lookup and picture rows of the import.
    TClientDataSet *CArticulo;
    TDataSetProvider *PArticulo;
    TClientDataSet *CNotadoc;
    TDataSetProvider *PNotadoc;
    TDataSource *DNotadoc;
    // Missing-picture list.
    TClientDataSet *CRepcliente;
    TDataSetProvider *PRepcliente;
    TDataSource *DFaltantes;
    QMenu *PopupMenu1;
    QAction *ppmCopy;
    QAction *ppmSelectAll;
    QAction *N1;
    QAction *ppmPreview;
    QAction *ppmSaveSelection;
    // The popup commands' print component and save dialog.
    std::unique_ptr<TPrintDBGridEh> PrintDBGridEh1;
    TSaveDialog *SaveDialog1 = nullptr;
    // PrintDBGridEh1's preview window: made at the first preview, then reused; it prints its own
    // copy of the report.
    TPrintPreview *previewWindow = nullptr;
    // Pairs that nothing opens; building them binds their providers, nothing more.
    TClientDataSet *CConfiguracion;
    TDataSetProvider *PConfiguracion;
    TClientDataSet *CBorrar;
    TDataSetProvider *PBorrar;
    TClientDataSet *CRepfaltante;
    TDataSetProvider *PRepfaltante;

    // Server entries read from SERVIDORES.cfg, in file order.
    QStringList servidores;

    void SpeedButton3Click(QObject *Sender);
    void FormCreate(QObject *Sender);
    void FormClose(QObject *Sender, TCloseAction &Action);
    // Key: virtual-key code of the key pressed; Shift: the modifiers held.
    void FormKeyDown(QObject *Sender, quint16 &Key, Qt::KeyboardModifiers Shift);
    void SpeedButton2Click(QObject *Sender);
    QString diraplicacion();
    QString ubicaciondb();
    void CiaExit(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    // Key: the character typed; Enter becomes 0 and moves the focus on.
    void Enteratab(QObject *Sender, QChar &Key);
    void SpeedButton4Click(QObject *Sender);
    void ppmCopyClick(QObject *Sender);
    void ppmSelectAllClick(QObject *Sender);
    void ppmPreviewClick(QObject *Sender);
    void ppmSaveSelectionClick(QObject *Sender);

    // The wait banner: sets its caption, shows it and repaints the whole window at once, since the
    // step that follows blocks the event loop.
    void showBanner(const QString &text);
    void hideBanner();

    // Moves the focus to the next (or previous) tab stop, as Tab (Shift+Tab) does.
    void selectNextTabStop(bool forward = true);

    // Virtual-key code of a Qt key (0 for keys the window does not name).
    static quint16 virtualKey(int qtKey);

    // Tests take the wired handler calls here (name of the handler): returning true replaces the call.
    std::function<bool(const char *handler)> handlerHook;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildComponents();
    void wireEvents();
    void buildPopupCommands(); // the print component, the save dialog and the grids' copy keys
    // A handler call that tests may take over (handlerHook).
    void call(const char *name, const std::function<void()> &handler);
    // Runs a wired handler the way the event loop does: an error that escapes it is shown.
    void dispatch(const char *name, const std::function<void()> &handler);
    void watchCiaExit(QWidget *old, QWidget *now);
    void centreOnDesktop();

    bool placed_ = false;
    // What the import found right about its tables' columns, for the runs that follow.
    CheckedColumns checkedColumns_;
    // The control that last had the focus within this window; kept while the window is inactive.
    QPointer<QWidget> lastFocus_;
    // How the operator asked for the close under way (Esc or the button), named by the line of a
    // forced end; nullptr otherwise.
    const char *closeWay_ = nullptr;
};

extern Tfcargafoto *fcargafoto;
