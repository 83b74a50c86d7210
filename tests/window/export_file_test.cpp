/*
 * Checks that export output reaches disk whole or not at all. exportGridToFile runs a writer over
 * a GridSelection and hands the bytes to writeExportFile, which must replace an old file
 * completely, leave it untouched on any failure and leave no other file behind. On failure it must
 * raise EFCreateError carrying the absolute path and the system's reason. Each test works in its
 * own QTemporaryDir under testRoot(), and FileSizeLimit lowers the process's file-size limit for
 * one scope so that writes fail as on a full disk.
 */
#include "platform/errors.h"
#include "window/export/export_as_text.h"
#include "window/export/export_as_xls.h"
#include "window/export/export_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// A run may point CARGAFOT_TEST_TMP at a chosen directory; when it is unset or empty, the system
// temporary path is used.
QString testRoot()
{
    const QString root = qEnvironmentVariable("CARGAFOT_TEST_TMP");
    return root.isEmpty() ? QDir::tempPath() : root;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as the marker "<missing>", so a test expecting empty or
    // real contents fails instead of matching an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE inside a void helper returns only from put itself; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file-size limit stands in for a full disk: past it every write fails with EFBIG, once the
// signal it raises is ignored, as the program ignores it.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first so that a write past the limit returns EFBIG instead of ending the
    // process. Only the soft limit is lowered, so the old value can be set back later.
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        // ok_ stays false when the limit cannot be lowered, and tests assert on it before writing.
        ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Puts back the previous limit and signal handler at scope end, so later writes in the same
    // process run without the cap.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

} // namespace

TEST(ExportFile, WritesANewFileAndReplacesAnOldOneWhole)
{
    QTemporaryDir dir(testRoot() + "/export-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("lista.txt");

    GridSelection s;
    s.columns = {{QStringLiteral("Código"), 80, Qt::AlignLeft}};
    s.rows = {{QStringLiteral("A1")}};
    TDBGridEhExportAsText writer;
    exportGridToFile(writer, s, path);
    EXPECT_EQ(contents(path), QByteArray("A1"));

    put(path, QByteArray(1000, 'x'));
    // A 1000-byte old file is replaced by 5 bytes; matching the contents exactly shows that no
    // tail of the old file remains.
    writeExportFile(path, "short");
    EXPECT_EQ(contents(path), QByteArray("short"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"lista.txt"}); // nothing left over
}

TEST(ExportFile, FailureRaisesTheCreateErrorAndLeavesTheOldFile)
{
    QTemporaryDir dir(testRoot() + "/export-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString readOnly = dir.filePath("old.csv");
    put(readOnly, "old contents");
    // With only read bits set, the first case fails when the file is opened for writing, while its
    // contents can still be read for the check below.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QDir(dir.path()).mkdir("folder");

    struct Case {
        QString path;
        const char *what;
    } cases[] = {
        {readOnly, "read-only file"},
        {dir.filePath("missing/x.csv"), "folder that does not exist"},
        {dir.filePath("folder"), "a folder in the way"},
    };
    // Each case must throw EFCreateError; reaching ADD_FAILURE means the call returned normally.
    for (const Case &c : cases) {
        try {
            writeExportFile(c.path, "new");
            ADD_FAILURE() << "no error for a " << c.what;
        } catch (const EFCreateError &e) {
            const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(c.path);
            EXPECT_TRUE(e.message().startsWith(prefix)) << e.message().toStdString();
            // A message longer than the prefix means some reason text follows the quoted path.
            EXPECT_GT(e.message().size(), prefix.size()) << "no reason for a " << c.what;
        }
    }
    EXPECT_EQ(contents(readOnly), QByteArray("old contents"));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
    // The failed write must not create the missing parent folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.csv"});
    // Gives the owner write access back before the temporary directory is removed.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(ExportFile, RelativePathIsReportedInFull)
{
    try {
        writeExportFile(QStringLiteral("no-such-folder-here/x.txt"), "x");
        FAIL() << "no error";
    } catch (const EFCreateError &e) {
        // The relative name is expected to be resolved against the current directory, as
        // QDir::absoluteFilePath does.
        const QString full = QDir::current().absoluteFilePath("no-such-folder-here/x.txt");
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(full)))
            << e.message().toStdString();
    }
}

TEST(ExportFile, AWriteThatCannotCompleteRaisesTheSystemsReasonAtEverySize)
{
    QTemporaryDir dir(testRoot() + "/export-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("lista.txt");
    const QByteArray old = "the list as it was";
    put(path, old);

    // A few bytes used to wait in a buffer whose failed flush went unreported: the old file was
    // then replaced by an empty one. A large one failed, but for "Unknown error".
    const qsizetype sizes[] = {40, 1 << 20};
    // Both sizes exceed the 32-byte limit: 40 bytes only just exceeds it and 1 MiB far exceeds it.
    for (const qsizetype size : sizes) {
        const QByteArray bytes(size, 'n');
        QString message;
        {
            // The limit lives in this inner block, so it is lifted again before the checks below
            // run.
            FileSizeLimit limit(32);
            ASSERT_TRUE(limit.ok());
            try {
                writeExportFile(path, bytes);
            } catch (const EFCreateError &e) {
                message = e.message();
            }
        }
        // "File too large" is the system's text for EFBIG, so the message must carry that errno
        // reason after the path.
        EXPECT_EQ(message, QStringLiteral("Cannot create file \"%1\". File too large").arg(path)) << size;
        EXPECT_EQ(contents(path), old) << size;
        // QDir::Hidden also lists dot-files, so a hidden temporary file left beside the target
        // would show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"}) << size;
    }

    // The same call under the limit still replaces the file.
    FileSizeLimit limit(32);
    // The limit declared just before stays in force to the end of the test; the 4 bytes of "fits"
    // are under 32.
    writeExportFile(path, "fits");
    EXPECT_EQ(contents(path), QByteArray("fits"));
}

TEST(ExportFile, ASheetTooLongLeavesTheOldFileAndMakesNone)
{
    QTemporaryDir dir(testRoot() + "/export-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString old = dir.filePath("lista.xls");
    put(old, "old sheet");

    GridSelection s;
    s.columns = {{QStringLiteral("Código"), 80, Qt::AlignLeft}};
    s.titleRow = true;
    // 65536 rows plus the title row make 65537, one more than the sheet allows, so the writer must
    // refuse before anything is written.
    s.rows.assign(65536, GridRow{QStringLiteral("A1")});
    // Tried over an existing file and over a new name: the first must keep its old contents and
    // the second must never appear.
    for (const QString &path : {old, dir.filePath("nueva.xls")}) {
        TDBGridEhExportAsXLS writer;
        EXPECT_THROW(exportGridToFile(writer, s, path), ESheetTooLong);
    }
    EXPECT_EQ(contents(old), QByteArray("old sheet"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.xls"});
}
