// The import's loop over a store that records what it is asked.
#include "platform/errors.h"
#include "window/folder_import.h"
#include "window/import_report.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Every code names an article; storing refuses or fails as the test says.
class RecordingStore : public PictureTarget {
public:
    bool articleExists(const QString &code) override
    {
        // Every code asked about is recorded and every answer is yes, so lookups lists exactly the
        // codes the loop chose to ask about.
        lookups << code;
        return true;
    }
    std::optional<QString> storePicture(const QString &code, BlobSource &image) override
    {
        // Read as the database does, a segment at a time; what the source raises passes on.
        QByteArray segment(65535, Qt::Uninitialized);
        // The file is read to the end before any failure or refusal is decided, so read holds a
        // full length even for failOn and refuse.
        qint64 length = 0;
        while (const qsizetype got = image.read(segment.data(), segment.size()))
            length += got;
        read[code] = length;
        // Thrown as the engine would throw; the tests expect its message in result.failure and the
        // run to stop there.
        if (code == failOn)
            throw EDatabaseError("Error reading data from the connection.");
        // A returned text is a refusal that the run records and then goes past; std::nullopt means
        // stored.
        if (code == refuse)
            return QStringLiteral("Imagen ya guardada (clave PK_FOTOS_ARTICULO)");
        return std::nullopt;
    }
    QStringList lookups;
    // A code missing here never reached storePicture, for example one refused for its size.
    std::map<QString, qint64> read; // code -> bytes read to the end
    QString failOn, refuse;
};

QTemporaryDir makeDir()
{
    // When CARGAFOT_TEST_TMP is set, folders are made under it from the template loop-XXXXXX;
    // otherwise the default temporary location is used.
    const QString base = qEnvironmentVariable("CARGAFOT_TEST_TMP");
    return base.isEmpty() ? QTemporaryDir() : QTemporaryDir(QDir(base).filePath("loop-XXXXXX"));
}

void touch(const QTemporaryDir &dir, const QString &name)
{
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    // Each file holds its own name, so none is empty.
    f.write(name.toUtf8());
}

} // namespace

TEST(FolderImportLoop, AsksOnlyAboutCodesThatPassTheNameRules)
{
    // lookedUp gives the codes the loop must ask about: in the cases, a 16-character name, one
    // with 中, and "a.JPG" are passed over, while 15 characters and € are accepted.
    struct Case {
        const char *label;
        QString type;
        QStringList files;
        QStringList lookedUp;
    } cases[] = {
        {"length and code page", "jpg",
         {"ABCDEFGHIJKLMNOP.jpg", QStringLiteral("中.jpg"), "ABCDEFGHIJKLMNO.jpg", "a.JPG", QStringLiteral("€.jpg")},
         {"ABCDEFGHIJKLMNO", QStringLiteral("€")}},
        {"empty type wants a bare dot", "", {"A1.jpg", "A2.", "A3"}, {"A2"}},
        {"brackets are no wildcard", "j[p]g", {"A1.jpg", "A2.j[p]g"}, {"A2"}},
        {"a star is no wildcard", "*", {"A1.jpg", "A2.*"}, {"A2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir = makeDir();
        for (const QString &f : c.files)
            touch(dir, f);
        RecordingStore store;
        FolderImport import(store);
        const FolderImportResult result = import.run(dir.path() + "/", c.type);
        // Both lists are sorted because the order of the walk is not fixed.
        QStringList asked = store.lookups, want = c.lookedUp;
        asked.sort();
        want.sort();
        EXPECT_EQ(asked, want);
        // The store never refuses here, so every code asked about must end up stored.
        EXPECT_EQ(result.stored.size(), want.size());
        EXPECT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
    }
}

TEST(FolderImportLoop, AFailureEndsTheRunAndKeepsWhatWasCommitted)
{
    QTemporaryDir dir = makeDir();
    for (const char *name : {"A1.jpg", "A2.jpg", "A3.jpg", "A4.jpg"})
        touch(dir, name);
    // The same unsorted listing the loop walks, so refuse can be set on the first file and failOn
    // on the third.
    const QStringList order = QDir(dir.path()).entryList(QDir::Files, QDir::Unsorted);
    RecordingStore store;
    store.refuse = order[0].left(2);
    store.failOn = order[2].left(2);
    FolderImport import(store);
    QStringList announced;
    import.onStored = [&](const QString &code) { announced << code; };

    const FolderImportResult result = import.run(dir.path() + "/", "jpg");

    // First refused, second stored, third throws: only the second remains, and the fourth is never
    // asked about.
    EXPECT_EQ(result.stored, QStringList{order[1].left(2)});
    EXPECT_EQ(announced, result.stored);
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].code, store.refuse);
    EXPECT_EQ(result.failure, "Error reading data from the connection.");
    EXPECT_EQ(store.lookups.size(), 3); // nothing after the failure
}

TEST(FolderImportLoop, AStopRequestEndsTheRunBetweenFilesAndKeepsWhatWasCommitted)
{
    QTemporaryDir dir = makeDir();
    for (const char *name : {"A1.jpg", "A2.jpg", "A3.jpg", "A4.jpg", "A5.jpg"})
        touch(dir, name);
    RecordingStore store;
    FolderImport import(store);
    int asked = 0;
    import.stopRequested = [&] { return ++asked > 2; };

    const FolderImportResult result = import.run(dir.path() + "/", "jpg");

    EXPECT_EQ(result.stored.size(), 2);
    EXPECT_EQ(store.lookups, result.stored); // nothing of a third file was begun
    EXPECT_TRUE(result.failure.isEmpty());
    EXPECT_TRUE(result.refused.empty());
}

TEST(FolderImportLoop, FilesLargerThanABlobHoldsAreRefusedUnreadAndTheRunGoesOn)
{
    QTemporaryDir dir = makeDir();
    // The sizes straddle largestFile = 10: 9 and 10 pass and 11 is refused, so the limit is
    // inclusive.
    const std::map<QString, qsizetype> sizes = {{"A1", 9}, {"A2", 10}, {"A3", 11}, {"A4", 1234}};
    for (const auto &[code, size] : sizes) {
        QFile f(dir.filePath(code + ".jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }
    RecordingStore store;
    FolderImport import(store);
    import.largestFile = 10;

    FolderImportResult result = import.run(dir.path() + "/", "jpg");

    result.stored.sort();
    EXPECT_EQ(result.stored, (QStringList{"A1", "A2"}));
    // A3 and A4 never reached the store, so they were refused without being read.
    EXPECT_EQ(store.read, (std::map<QString, qint64>{{"A1", 9}, {"A2", 10}}));
    std::map<QString, QString> refused;
    for (const RefusedPicture &r : result.refused)
        refused[r.code] = r.reason;
    // Sizes use a dot between thousands: 1234 is shown as "1.234".
    EXPECT_EQ(refused, (std::map<QString, QString>{{"A3", "Archivo demasiado grande (11 bytes)"},
                                                   {"A4", "Archivo demasiado grande (1.234 bytes)"}}));
    EXPECT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
    // Among the refusals, each with its own size.
    const QString report = importReport(result);
    EXPECT_TRUE(report.startsWith(QStringLiteral("No se guardaron 2 imágenes:\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains("Archivo demasiado grande (1.234 bytes): A4")) << report.toStdString();
}

TEST(FolderImportLoop, AFileGoneBeforeItIsOpenedIsSkippedButOneThatCannotBeReadEndsTheRun)
{
    struct Case {
        const char *label;
        std::function<void(const QString &path)> meddle;
        QString why; // empty: skipped without a word
    } cases[] = {
        {"removed", [](const QString &path) { QFile::remove(path); }, {}},
        {"a link to nothing",
         [](const QString &path) {
             QFile::remove(path);
             // A dangling link in its place makes the open fail, and the run ends with that error.
             QFile::link(path + ".gone", path);
         },
         "No such file or directory"},
        {"a folder",
         [](const QString &path) {
             QFile::remove(path);
             QDir().mkdir(path);
         },
         "It is not a regular file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir = makeDir();
        for (const char *name : {"A1.jpg", "A2.jpg", "A3.jpg"})
            touch(dir, name);
        const QStringList order = QDir(dir.path()).entryList(QDir::Files, QDir::Unsorted);
        // The second file in walk order, so one file comes before the change and one after.
        const QString victim = dir.filePath(order[1]);
        RecordingStore store;
        FolderImport import(store);
        import.beforeRead = [&](const QString &path) {
            if (path == victim)
                c.meddle(path);
        };

        FolderImportResult result = import.run(dir.path() + "/", "jpg");

        // The first code is always expected; the third is added only in the case where the victim
        // is skipped.
        QStringList want = {order[0].left(2)};
        if (c.why.isEmpty()) {
            want << order[2].left(2);
            EXPECT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
        } else {
            EXPECT_EQ(result.failure, QStringLiteral("Cannot open file \"%1\". %2").arg(victim, c.why));
        }
        EXPECT_EQ(result.stored, want);
        EXPECT_TRUE(result.refused.empty());
    }
}

TEST(FolderImportLoop, ReadingAFileTakesAFewSegmentsOfMemoryWhateverItsSize)
{
    // VmHWM in /proc/self/status is the peak resident size in kB, converted here to bytes; -1 if
    // it cannot be read, which fails the check below.
    const auto peak = [] {
        QFile status("/proc/self/status");
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        return qint64(-1);
    };
    QTemporaryDir dir = makeDir();
    QFile big(dir.filePath("A1.jpg"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    constexpr qint64 size = 512ll * 1024 * 1024;
    ASSERT_TRUE(big.resize(size)); // sparse: no room taken on the disk
    big.close();
    RecordingStore store;
    FolderImport import(store);
    const qint64 before = peak();
    ASSERT_GT(before, 0);

    const FolderImportResult result = import.run(dir.path() + "/", "jpg");

    EXPECT_EQ(result.stored, QStringList{"A1"});
    EXPECT_EQ(store.read["A1"], size);
    // A 512 MiB file read while the peak grows by under 16 MiB shows the file is streamed segment
    // by segment and not loaded whole.
    EXPECT_LT(peak() - before, 16 * 1024 * 1024);
}
