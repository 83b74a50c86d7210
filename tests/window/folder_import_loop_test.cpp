// The import's loop over a store that records what it is asked.
#include "platform/errors.h"
#include "window/folder_import.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every code names an article; storing refuses or fails as the test says.
class RecordingStore : public PictureTarget {
public:
    bool articleExists(const QString &code) override
    {
        lookups << code;
        return true;
    }
    std::optional<QString> storePicture(const QString &code, const QByteArray &) override
    {
        if (code == failOn)
            throw EDatabaseError("Error reading data from the connection.");
        if (code == refuse)
            return QStringLiteral("Imagen ya guardada (clave PK_FOTOS_ARTICULO)");
        return std::nullopt;
    }
    QStringList lookups;
    QString failOn, refuse;
};

QTemporaryDir makeDir()
{
    const QString base = qEnvironmentVariable("CARGAFOT_TEST_TMP");
    return base.isEmpty() ? QTemporaryDir() : QTemporaryDir(QDir(base).filePath("loop-XXXXXX"));
}

void touch(const QTemporaryDir &dir, const QString &name)
{
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write(name.toUtf8());
}

} // namespace

TEST(FolderImportLoop, AsksOnlyAboutCodesThatPassTheNameRules)
{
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
        QStringList asked = store.lookups, want = c.lookedUp;
        asked.sort();
        want.sort();
        EXPECT_EQ(asked, want);
        EXPECT_EQ(result.stored.size(), want.size());
        EXPECT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
    }
}

TEST(FolderImportLoop, AFailureEndsTheRunAndKeepsWhatWasCommitted)
{
    QTemporaryDir dir = makeDir();
    for (const char *name : {"A1.jpg", "A2.jpg", "A3.jpg", "A4.jpg"})
        touch(dir, name);
    const QStringList order = QDir(dir.path()).entryList(QDir::Files, QDir::Unsorted);
    RecordingStore store;
    store.refuse = order[0].left(2);
    store.failOn = order[2].left(2);
    FolderImport import(store);
    QStringList announced;
    import.onStored = [&](const QString &code) { announced << code; };

    const FolderImportResult result = import.run(dir.path() + "/", "jpg");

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
