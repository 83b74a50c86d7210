/*
 * Runs a save-mode file dialog, or a test hook in its place, keeping the confirmed path and filter
 * entry for the next opening; a cancel changes neither.
 */
#include "window/save_dialog.h"

#include <QFileDialog>

TSaveDialog::TSaveDialog(const QString &name, QWidget *parent) : QObject(parent), parent_(parent)
{
    setObjectName(name);
}

bool TSaveDialog::execute()
{
    const std::optional<Choice> choice = hook_ ? hook_(*this) : show();
    if (!choice)
        return false;
    fileName_ = choice->path;
    filterIndex_ = choice->filterIndex;
    return true;
}

std::optional<TSaveDialog::Choice> TSaveDialog::show()
{
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QString());
    dialog.setNameFilters(filters_);
    // FilterIndex counts from 1; outside 1 to the filter count, the dialog keeps its own default
    // entry.
    if (filterIndex_ >= 1 && filterIndex_ <= filters_.size())
        dialog.selectNameFilter(filters_[filterIndex_ - 1]);
    dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A selected filter missing from the list gives indexOf -1, so FilterIndex becomes 0.
    return Choice{dialog.selectedFiles().first(), int(filters_.indexOf(dialog.selectedNameFilter())) + 1};
}
