#include "platform/errors.h"
#include "platform/folder_entries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(FolderEntries, ANameIsUtf8WhenItCanBeElseWindows1252)
{
    struct Case {
        QByteArray raw;
        QString text; // null: no text
    } cases[] = {
        {"A0001.jpg", "A0001.jpg"},
        {"\xC3\x91" "01.jpg", QStringLiteral("Ñ01.jpg")},                 // UTF-8
        {"\xD1" "01.jpg", QStringLiteral("Ñ01.jpg")},                     // Windows-1252
        {"\x80\xE1" ".jpg", QStringLiteral("€á.jpg")},                    // Windows-1252's own high range
        {"\xEF\xBB\xBF" "A1.jpg", QStringLiteral("\uFEFF") + "A1.jpg"}, // a byte-order mark stays
        {"\x81" "01.jpg", QStringLiteral("\u0081") + "01.jpg"},          // undefined there: its own code point
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw.toHex().toStdString());
        const QString text = nameText(c.raw);
        EXPECT_EQ(text.isNull(), c.text.isNull());
        EXPECT_EQ(text.toStdString(), c.text.toStdString());
    }
}

// A listing that fails is an error, never a short or empty list; an empty folder is no error.
TEST(FolderEntries, AFolderThatCannotBeListedIsAnError)
{
    const QString base = qEnvironmentVariable("CARGAFOT_TEST_TMP");
    QTemporaryDir dir = base.isEmpty() ? QTemporaryDir() : QTemporaryDir(QDir(base).filePath("entries-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path());
    EXPECT_TRUE(folderEntries(path).empty());
    QFile(dir.filePath("A1.jpg")).open(QIODevice::WriteOnly);
    EXPECT_EQ(folderEntries(path).size(), 1u);

    struct Case {
        const char *label;
        QByteArray folder;
        std::function<void()> inChild; // before the listing, in a process of its own
        std::string reason;
    } cases[] = {
        {"missing", path + "/gone", {}, "No such file or directory"},
        {"a file", path + "/A1.jpg", {}, "Not a directory"},
        // Entered but not listed, by an ordinary user: one that root becomes, or the owner shut out.
        {"not to be listed", path + "/shut",
         [&] {
             if (::geteuid() == 0) {
                 if (::setuid(65534) != 0)
                     ::_exit(3);
             } else {
                 ::chmod((path + "/shut").constData(), 0311);
             }
         },
         "Permission denied"},
    };
    ASSERT_EQ(::chmod(path.constData(), 0711), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("shut"));
    ASSERT_EQ(::chmod((path + "/shut").constData(), 0711), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The child tells by its status: 0 for the expected error, 1 for another, 2 for a listing,
        // 3 when it could not become an ordinary user.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.inChild)
                c.inChild();
            try {
                folderEntries(c.folder);
                ::_exit(2);
            } catch (const EFolderError &e) {
                ::_exit(e.message().toStdString() == c.reason ? 0 : 1);
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
