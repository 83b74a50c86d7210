// The folder import: the folder button and the run that stores the pictures.
#include "platform/client_dataset.h"
#include "platform/close_signals.h"
#include "platform/messages.h"
#include "window/article_pictures.h"
#include "window/cargafoto.h"
#include "window/folder_dialog.h"
#include "window/folder_import.h"
#include "window/import_report.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>

namespace {

TFolderDialog &folderDialogOf(Tfcargafoto &window)
{
    auto *dialog = window.findChild<TFolderDialog *>(QStringLiteral("FolderDialog1"), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new TFolderDialog(QStringLiteral("FolderDialog1"), &window);
        dialog->Caption = QStringLiteral("Seleccione la ruta donde se encuentran los archivos a cargar");
    }
    return *dialog;
}

} // namespace

void Tfcargafoto::SpeedButton1Click(QObject *)
{
    TFolderDialog &dialog = folderDialogOf(*this);
    if (dialog.Execute())
        Dir->setText(dialog.Directory);
}

void Tfcargafoto::SpeedButton3Click(QObject *)
{
    showBanner(QStringLiteral("Recorriendo carpeta. Espere un momento..."));
    if (!CEncontrados->active())
        CEncontrados->createDataSet();
    CEncontrados->emptyDataSet();

    // An empty text is reported below rather than made into the root folder.
    if (!Dir->text().isEmpty() && !Dir->text().endsWith(QLatin1Char('/')))
        Dir->setText(Dir->text() + QLatin1Char('/'));
    const QString folder = Dir->text();
    // A folder that is not there, or cannot be listed, ends the run before anything is read.
    const auto folderError = [this](const QString &text) {
        messages::messageBox(text, QStringLiteral("Error"), messages::MB_ICONERROR);
        hideBanner();
    };
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folderError(QStringLiteral("No existe el directorio:") + QStringLiteral("\r\r") + folder);
        return;
    }

    ArticlePictures database(*CArticulo, *PArticulo, *CNotadoc, *PNotadoc, &checkedColumns_);
    FolderImport import(database);
    // Only committed rows are listed, each before the current one: the newest first and current.
    import.onStored = [this](const QString &code) { CEncontrados->insertRecord(Row{code}); };
    // The run keeps the event loop from answering a signal: it stops between files, or between the
    // segments of a large picture, which is then not stored; what it committed stays, and the
    // program can end promptly.
    import.stopRequested = &CloseSignals::requested;
    FolderImportResult result;
    {
        // The grid lays itself out once when the run ends, not for every stored row.
        const TClientDataSet::Batch listing(*CEncontrados);
        result = import.run(folder, LDoc->currentText());
    }

    if (!result.unlisted.isEmpty()) {
        folderError(QStringLiteral("No se puede leer el directorio:") + QStringLiteral("\r\r") + folder
                    + QStringLiteral("\r\r") + result.unlisted);
        return;
    }
    // One box for whatever went wrong; the list then shows what was stored all the same.
    const QString report = importReport(result);
    if (!report.isEmpty())
        messages::showError(report);
    GrEncontrados->setVisible(true);
    hideBanner();
    repaint();
}
