#pragma once
// TFolderDialog stand-in: a modal folder chooser that remembers the folder confirmed last in it.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

class TFolderDialog : public QObject {
    Q_OBJECT
public:
    TFolderDialog(const QString &name, QWidget *owner);

    QString Caption;
    // The folder confirmed last; empty until the first confirmation.
    QString Directory;

    // Opens on Directory, or on the working folder when it is empty or no longer exists. True, with
    // Directory set to the chosen folder, when the operator confirms a folder; false otherwise.
    bool Execute();

    // Tests replace the dialog: the chooser gets the owner, the caption and the folder the dialog
    // would open on, and returns the chosen folder or nothing. Pass nullptr for the real dialog.
    using Chooser = std::function<std::optional<QString>(QWidget *owner, const QString &caption, const QString &start)>;
    static void setChooser(Chooser chooser);

private:
    QWidget *owner_;
};
