// Start-up files read whole: only a regular file within the limit, and never a wait on a FIFO.
#include "platform/small_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Same base directory rule as RegistryFileScope, using a different name pattern.
QTemporaryDir testDir()
{
    const QString base = qEnvironmentVariable("CARGAFOT_TEST_TMP");
    if (base.isEmpty())
        return QTemporaryDir();
    QDir().mkpath(base);
    return QTemporaryDir(base + QStringLiteral("/small-file-XXXXXX"));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opens, every byte is written and the flush succeeds.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// A file of the given size that takes no room: a hole.
bool sparseFile(const QString &path, qint64 size)
{
    QFile f(path);
    // resize extends the file with zero bytes without writing them. This lets the limit cases use
    // a 1 MiB file cheaply.
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

} // namespace

TEST(SmallFile, OnlyARegularFileWithinTheLimitIsRead)
{
    // 1 MiB. A file of exactly this size is read, and one byte more is refused.
    constexpr qint64 limit = 1024 * 1024;
    struct Case {
        const char *what;
        std::function<bool(const QString &path)> make;
        std::optional<QByteArray> read;
    };
    const Case cases[] = {
        {"a regular file", [](const QString &p) { return writeFile(p, QByteArray("ab\r\ncd\0e", 8)); }, QByteArray("ab\r\ncd\0e", 8)},
        {"an empty file", [](const QString &p) { return writeFile(p, {}); }, QByteArray()},
        {"exactly the limit", [](const QString &p) { return sparseFile(p, limit); }, QByteArray(limit, '\0')},
        {"a link to a regular file", [](const QString &p) { return writeFile(p + ".real", "x\n") && QFile::link(p + ".real", p); },
         QByteArray("x\n")},
        {"one byte over the limit", [](const QString &p) { return sparseFile(p, limit + 1); }, std::nullopt},
        {"missing", [](const QString &) { return true; }, std::nullopt},
        {"a FIFO without a writer", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         std::nullopt},
        {"a link to /dev/zero", [](const QString &p) { return QFile::link(QStringLiteral("/dev/zero"), p); }, std::nullopt},
        {"a folder", [](const QString &p) { return QDir().mkdir(p); }, std::nullopt},
        {"a dangling link", [](const QString &p) { return QFile::link(p + ".none", p); }, std::nullopt},
    };
    const QTemporaryDir dir = testDir();
    ASSERT_TRUE(dir.isValid());
    // Gives each case its own path (f1, f2, …). The link cases also create a companion path with a
    // suffix added.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("f%1").arg(++n));
        // If the setup step fails, the case stops here instead of testing the wrong kind of file.
        ASSERT_TRUE(c.make(path));
        // A FIFO opened for a plain read would wait here for a writer that never comes.
        const std::optional<QByteArray> read = readSmallFile(path, limit);
        // The presence of a result is compared first, so that the contents are compared only when
        // both sides have them.
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (read)
            EXPECT_EQ(*read, *c.read);
    }
}
