/*
 * Execute picks the start folder, then asks either the chooser installed through setChooser, kept
 * in a function-local static, or a Qt file dialog in folder mode. Directory changes only when a
 * non-empty folder comes back.
 */
#include "window/folder_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QToolButton>

namespace {

TFolderDialog::Chooser &chooser()
{
    static TFolderDialog::Chooser hook;
    return hook;
}

std::optional<QString> chooseWithQt(QWidget *owner, const QString &caption, const QString &start)
{
    QFileDialog dialog(owner, caption, start);
    dialog.setObjectName(QStringLiteral("FolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    // Qt's own dialog, so that the new-folder button can be taken away.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    // The button is found by its object name; when it is not found, the dialog shows it.
    if (auto *newFolder = dialog.findChild<QToolButton *>(QStringLiteral("newFolderButton")))
        newFolder->hide();
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return chosen.front();
}

} // namespace

// The owner, as QObject parent, deletes this dialog object along with itself.
TFolderDialog::TFolderDialog(const QString &name, QWidget *owner) : QObject(owner), owner_(owner)
{
    setObjectName(name);
}

bool TFolderDialog::Execute()
{
    const QString start =
        !Directory.isEmpty() && QFileInfo(Directory).isDir() ? Directory : QDir::currentPath();
    const std::optional<QString> chosen =
        chooser() ? chooser()(owner_, Caption, start) : chooseWithQt(owner_, Caption, start);
    // An empty answer counts as a cancel and leaves Directory as it was.
    if (!chosen || chosen->isEmpty())
        return false;
    Directory = *chosen;
    return true;
}

void TFolderDialog::setChooser(Chooser hook)
{
    chooser() = std::move(hook);
}
