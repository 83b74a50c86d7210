/*
 * Drives the real save dialog three times through one TSaveDialog and checks what it shows and
 * what it keeps. Each run arms a zero-delay timer, then calls execute(). The timer fires inside
 * the modal loop, records the open QFileDialog's filters, selected filter, files, overwrite option
 * and suffix, then picks a filter and a file and accepts or rejects. Between runs the test checks
 * filterIndex() and fileName(), so a rejected run must leave the last confirmed choice in place.
 */
#include "window/export/export_formats.h"
#include "window/save_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QTemporaryDir makeTmp()
{
    // When CARGAFOT_TEST_TMP is set, the directory is made under it from the "dialog-XXXXXX"
    // template; otherwise the default temporary location is used.
    const QString base = qEnvironmentVariable("CARGAFOT_TEST_TMP");
    return base.isEmpty() ? QTemporaryDir() : QTemporaryDir(QDir(base).filePath(QStringLiteral("dialog-XXXXXX")));
}

} // namespace

// The real dialog: its entries, the entry it opens on, no suffix added, no question on replace.
TEST(SaveDialog, OffersTheFiveEntriesAndKeepsTheOneConfirmedLast)
{
    QTemporaryDir dir = makeTmp();
    const QString existing = dir.filePath(QStringLiteral("lista"));
    ASSERT_TRUE(QFile(existing).open(QIODevice::WriteOnly));
    QWidget parent;
    TSaveDialog save(QStringLiteral("SaveDialog1"), &parent);
    save.setFilters(exportNameFilters());
    save.setFileName(QStringLiteral("Articulossinfoto"));

    struct Seen {
        QStringList filters;
        QString selected;
        QStringList files;
        bool noOverwriteQuestion = false;
        // Starts as "?" so that an empty suffix can only come from the dialog, not from the
        // default.
        QString suffix = QStringLiteral("?");
    };
    auto operate = [&](Seen &seen, int pick, bool confirm) {
        // A zero-delay timer runs once execute() has started its modal loop, so the dialog is the
        // active modal widget by then.
        QTimer::singleShot(0, [&, pick, confirm] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            seen = {d->nameFilters(), d->selectedNameFilter(), d->selectedFiles(),
                    d->testOption(QFileDialog::DontConfirmOverwrite), d->defaultSuffix()};
            // pick is one-based, like filterIndex(): pick 3 selects "Archivo HTML (*.htm)".
            d->selectNameFilter(exportNameFilters()[pick - 1]);
            d->selectFile(existing);
            QDialog *dialog = d; // accept() is the dialog's public slot
            confirm ? dialog->accept() : dialog->reject();
        });
        return save.execute();
    };

    Seen first, second, third;
    EXPECT_TRUE(operate(first, 3, true));
    EXPECT_EQ(first.filters, QStringList({"Archivo texto (*.txt)", "Valores separados por comas (*.csv)",
                                          "Archivo HTML (*.htm)", "Texto con formato (*.rtf)",
                                          "Libro de Microsoft Excel (*.xls)"}));
    EXPECT_EQ(first.selected, first.filters[0]);
    ASSERT_EQ(first.files.size(), 1);
    EXPECT_TRUE(first.files[0].endsWith(QStringLiteral("/Articulossinfoto")));
    EXPECT_TRUE(first.noOverwriteQuestion);
    EXPECT_EQ(first.suffix, QString());
    EXPECT_EQ(save.filterIndex(), 3);
    EXPECT_EQ(save.fileName(), existing); // an existing file, no extension added

    EXPECT_FALSE(operate(second, 5, false));
    // The rejected run still opened on the entry confirmed in the first run, index 2, which is
    // filterIndex 3.
    EXPECT_EQ(second.selected, first.filters[2]);
    EXPECT_EQ(save.filterIndex(), 3);

    EXPECT_TRUE(operate(third, 5, true));
    EXPECT_EQ(third.selected, first.filters[2]);
    EXPECT_EQ(save.filterIndex(), 5);
}
