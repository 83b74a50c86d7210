// The folder button "...": the folder chooser it opens and what it leaves in the folder field.
#include "window/cargafoto_fixture.h"
#include "window/folder_dialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <optional>

namespace {

// The title every chooser call must carry; the injected chooser checks it on each click and the
// second test checks it against the real dialog's window title.
const QString caption = QStringLiteral("Seleccione la ruta donde se encuentran los archivos a cargar");

class FolderButtonTest : public CargafotoTest {
protected:
    void TearDown() override
    {
        // The installed lambda refers to locals of click, so it is cleared before the base
        // teardown; a null chooser is also what lets the second test reach Qt's own dialog.
        TFolderDialog::setChooser(nullptr);
        CargafotoTest::TearDown();
    }

    // One click whose dialog answers `answer`; returns the folder it opened on.
    QString click(std::optional<QString> answer)
    {
        QString start;
        // Stands in for the dialog: it records the folder the window asks it to open on and gives
        // back answer, where std::nullopt plays a cancel.
        TFolderDialog::setChooser([&](QWidget *owner, const QString &title, const QString &from) {
            EXPECT_EQ(owner, w.get());
            EXPECT_EQ(title, caption);
            start = from;
            return answer;
        });
        // start is filled only if the handler calls the chooser before returning; otherwise click
        // returns an empty string.
        w->SpeedButton1Click(w->SpeedButton1);
        return start;
    }
};

} // namespace

TEST_F(FolderButtonTest, ConfirmingSetsTheFieldAndTheDialogReopensThere)
{
    // Text in the field before anything is confirmed, to show that it never decides where the
    // dialog opens.
    window().Dir->setText("typed");
    const QString a = tmp.filePath("a");
    ASSERT_TRUE(QDir().mkpath(a));

    // Nothing has been confirmed yet, so the dialog opens on the process's working folder rather
    // than on "typed".
    EXPECT_EQ(click(std::nullopt), QDir::currentPath()); // at first: the working folder
    EXPECT_EQ(w->Dir->text(), "typed");                 // cancelling changes nothing

    click(a);
    EXPECT_EQ(w->Dir->text(), a);

    w->Dir->setText("elsewhere");
    // The start folder comes from the last confirmation and not from the field, which now holds
    // "elsewhere".
    EXPECT_EQ(click(std::nullopt), a); // the folder confirmed last, whatever the field holds
    EXPECT_EQ(w->Dir->text(), "elsewhere");

    ASSERT_TRUE(QDir(a).removeRecursively());
    // Once the remembered folder no longer exists, the start falls back to the working folder.
    EXPECT_EQ(click(std::nullopt), QDir::currentPath()); // the remembered one is gone
}

TEST_F(FolderButtonTest, QtsChooserShowsFoldersOnlyWithoutANewFolderButton)
{
    const QString a = tmp.filePath("a");
    ASSERT_TRUE(QDir().mkpath(a));
    window();
    // Confirming a through the fake chooser makes a the folder the real dialog must open on.
    click(a);
    w->Dir->setText("typed");
    TFolderDialog::setChooser(nullptr);

    // Cancel runs first, so the field still holds "typed" when the cancel is checked.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        bool seen = false;
        // A zero timer fires inside the modal loop that the click starts, so the dialog is
        // inspected while it is open; if no dialog appears, seen stays false.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->windowTitle(), caption);
            // Canonical paths are compared because the dialog may report the folder by another
            // spelling of the same path.
            EXPECT_EQ(QFileInfo(dialog->directory().path()).canonicalFilePath(), QFileInfo(a).canonicalFilePath());
            EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
            EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
            auto *newFolder = dialog->findChild<QToolButton *>("newFolderButton");
            // A missing button and a hidden one both pass.
            EXPECT_TRUE(!newFolder || !newFolder->isVisible());
            confirm ? static_cast<QDialog *>(dialog)->accept() : dialog->reject();
        });
        w->SpeedButton1Click(w->SpeedButton1);
        EXPECT_TRUE(seen);
        EXPECT_EQ(QFileInfo(w->Dir->text()).canonicalFilePath(),
                  confirm ? QFileInfo(a).canonicalFilePath() : QFileInfo("typed").canonicalFilePath());
        // The canonical path of a nonexistent "typed" is empty on both sides of the check above,
        // so the raw text is compared here.
        if (!confirm)
            EXPECT_EQ(w->Dir->text(), "typed");
    }
}
