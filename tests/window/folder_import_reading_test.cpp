// How the import reads a picture on a real company database: whole and as it was when it was
// opened, or nothing of it stored.
#include "window/article_pictures.h"
#include "window/folder_import.h"
#include "window/folder_import_fixture.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <set>

namespace {

QByteArray picture(int seed, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + seed) ^ (i >> 9));
    return bytes;
}

} // namespace

TEST_F(FolderImportTest, APictureChangedOrStoppedWhileReadIsNotStoredAndTheRunEnds)
{
    const QString inUse = QStringLiteral("The process cannot access the file because it is being used by another process");
    const QString changed = QStringLiteral("The file changed while it was being read");
    std::unique_ptr<QFile> writer; // another opener, kept open while the file is read
    struct Case {
        const char *label;
        std::function<void(const QString &path)> atOpen, midRead;
        bool stop = false;
        QString why; // the end of the error; empty when the run ends without one
    } cases[] = {
        {"open for writing elsewhere",
         [&](const QString &path) {
             writer = std::make_unique<QFile>(path);
             ASSERT_TRUE(writer->open(QIODevice::Append));
         },
         {}, false, inUse},
        {"grown", {}, [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("more");
         }, false, changed},
        {"cut", {}, [](const QString &path) { ASSERT_TRUE(QFile(path).resize(200 * 1024)); }, false, changed},
        {"rewritten in place", {}, [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write("X");
             f.flush();
             // Later than the open whatever the clock's grain.
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
         }, false, changed},
        {"stop requested", {}, {}, true, {}},
    };
    const QString dir = folder("fotos");
    std::map<QString, QByteArray> files;
    for (int i = 1; i <= 4; ++i) {
        const QString code = testsupport::articleCode(i);
        files[code] = picture(i, i == 2 ? 1024 * 1024 : 1000); // the second: 17 segments
        writeFile(dir, code + ".jpg", files[code]);
    }
    const QString target = dir + "/" + testsupport::articleCode(2) + ".jpg";
    QStringList before; // codes read before the target, in the order of the search
    for (const QString &name : walkOrder(dir)) {
        if (dir + "/" + name == target)
            break;
        before << FolderImport::codeOf(name);
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::runSql(company, {"DELETE FROM FOTOS_ARTICULO"});
        writeFile(dir, testsupport::articleCode(2) + ".jpg", files[testsupport::articleCode(2)]);
        ArticlePictures database(*w->CArticulo, *w->PArticulo, *w->CNotadoc, *w->PNotadoc);
        FolderImport import(database);
        QString reading;
        int asked = 0;
        import.beforeRead = [&](const QString &path) {
            reading = path;
            if (path == target && c.atOpen)
                c.atOpen(path);
        };
        import.stopRequested = [&] {
            if (reading != target || ++asked != 3) // the third time: between its 3rd and 4th segment
                return false;
            if (c.midRead)
                c.midRead(target);
            return c.stop;
        };

        const FolderImportResult result = import.run(dir + "/", "jpg");
        writer.reset();

        EXPECT_EQ(result.stored, before);
        EXPECT_EQ(result.failure, c.why.isEmpty() ? QString() : QStringLiteral("Cannot open file \"%1\". %2").arg(target, c.why));
        EXPECT_TRUE(result.refused.empty());
        expectStoredExactly(before, files);
    }

    // Left alone, the same file is stored whole over the same connection.
    testsupport::runSql(company, {"DELETE FROM FOTOS_ARTICULO"});
    run(dir);
    EXPECT_TRUE(boxes.empty());
    QStringList every;
    for (const auto &file : files)
        every << file.first;
    expectStoredExactly(every, files);
}

TEST_F(FolderImportTest, AFileOverWhatABlobHoldsIsRefusedWithItsSizeAndTheRestStored)
{
    const QString dir = folder("fotos");
    writeFile(dir, "A0001.jpg", "1");
    writeFile(dir, "A0003.jpg", "3");
    QFile big(dir + "/A0002.jpg");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(FolderImport::largestBlob + 1)); // sparse: 4 GiB that take no room
    big.close();

    run(dir);

    EXPECT_EQ(keysOf(stored()), (std::set<QString>{"A0001", "A0003"}));
    QStringList codes = listed();
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"A0001", "A0003"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, messages::BoxKind::Error);
    EXPECT_EQ(boxes[0].text, QStringLiteral("La base de datos rechazó una imagen:\n"
                                            "Archivo demasiado grande (4.294.967.296 bytes): A0002"));
    EXPECT_TRUE(w->GrEncontrados->isVisibleTo(w.get()));
}
