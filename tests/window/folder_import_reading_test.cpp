// How the import reads a picture on a real company database: whole and as it was when it was
// opened, or nothing of it stored.
#include "window/article_pictures.h"
#include "window/folder_import.h"
#include "window/folder_import_fixture.h"
#include "window/import_report.h"
#include "window/no_leases.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    const QString inUse = QStringLiteral("Cannot open file \"%1\". The process cannot access the file because it is "
                                         "being used by another process");
    const QString changed = QStringLiteral("Error reading file \"%1\". The file changed while it was being read");
    std::unique_ptr<QFile> writer; // another opener, kept open while the file is read
    struct stat atOpen {};         // the target as it was opened
    struct Case {
        const char *label;
        std::function<void(const QString &path)> atOpen, midRead;
        bool stop = false;
        QString error; // the error with %1 for the file; empty when the run ends without one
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
        // As a copy that keeps times does: only the change time tells.
        {"rewritten in place, its time put back", {}, [&](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.write("XXXX") == 4 && f.seek(f.size() - 4) && f.write("YYYY") == 4);
             f.close();
             const timespec times[2] = {atOpen.st_atim, atOpen.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
             struct stat now {};
             ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &now), 0);
             ASSERT_TRUE(now.st_size == atOpen.st_size && now.st_mtim.tv_sec == atOpen.st_mtim.tv_sec
                         && now.st_mtim.tv_nsec == atOpen.st_mtim.tv_nsec);
         }, false, changed},
        {"replaced by another file of the same size and time", {}, [&](const QString &path) {
             const QString other = path + ".new";
             QFile f(other);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_EQ(f.write(QByteArray(atOpen.st_size, 'z')), qint64(atOpen.st_size));
             f.close();
             const timespec times[2] = {atOpen.st_atim, atOpen.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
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
            ::stat(QFile::encodeName(path).constData(), &atOpen);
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
        EXPECT_EQ(result.failure, c.error.isEmpty() ? QString() : c.error.arg(target));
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
    // The program refused it, not the database.
    EXPECT_EQ(boxes[0].text, QStringLiteral("No se guardó una imagen:\n"
                                            "Archivo demasiado grande (4.294.967.296 bytes): A0002"));
    EXPECT_TRUE(w->GrEncontrados->isVisibleTo(w.get()));
}

TEST_F(FolderImportTest, WithoutALeaseAPictureStillArrivingIsNotStoredUntilItStandsStill)
{
    const NoLeases noLeases;
    const QString dir = folder("fotos");
    const QString arriving = dir + "/A0002.jpg";
    std::map<QString, QByteArray> files{{"A0001", picture(1, 300000)}};
    writeFile(dir, "A0001.jpg", files["A0001"]);
    // Another program copies it in: a segment at a time, the file kept open meanwhile.
    std::atomic<bool> copying{true};
    std::atomic<int> segments{0};
    QByteArray copied;
    std::thread copier([&] {
        QFile f(arriving);
        if (!f.open(QIODevice::WriteOnly))
            return;
        for (int i = 0; copying; ++i) {
            const QByteArray segment = picture(100 + i, 16 * 1024);
            f.write(segment);
            f.flush();
            copied += segment;
            ++segments;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    while (segments == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QStringList before; // codes the run reaches before the arriving file
    for (const QString &name : walkOrder(dir)) {
        if (name == "A0002.jpg")
            break;
        before << FolderImport::codeOf(name);
    }

    run(dir);
    copying = false;
    copier.join();

    ASSERT_EQ(boxes.size(), 1u);
    FolderImportResult inUse; // the box cuts a long line in its middle
    inUse.failure = QStringLiteral("Cannot open file \"%1\". The process cannot access the file because it is being "
                                   "used by another process")
                        .arg(arriving);
    EXPECT_EQ(boxes[0].text.toStdString(), importReport(inUse).toStdString());
    expectStoredExactly(before, files);
    EXPECT_EQ(listed(), before);

    // Complete now, and still: stored whole, after a short wait, with the other.
    files["A0002"] = copied;
    testsupport::runSql(company, {"DELETE FROM FOTOS_ARTICULO"});
    boxes.clear();
    run(dir);
    EXPECT_TRUE(boxes.empty());
    expectStoredExactly({"A0001", "A0002"}, files);
}

TEST_F(FolderImportTest, AFolderThatCannotBeListedIsReportedBeforeAnythingIsRead)
{
    const QString dir = folder("fotos");
    writeFile(dir, "A0001.jpg", "1");
    // Entered but not listed, by an ordinary user: root reads it as nobody (and is root again after
    // it), whom the mode shuts out; anyone else is the owner, shut out by the mode.
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), root ? 0711 : 0311), 0);
    {
        struct Nobody {
            bool root = ::geteuid() == 0;
            bool became = root && ::seteuid(65534) == 0;
            ~Nobody()
            {
                if (became && ::seteuid(0) != 0)
                    std::abort();
            }
        } nobody;
        ASSERT_EQ(nobody.became, nobody.root) << "no ordinary user to become";
        run(dir);
    }
    ::chmod(QFile::encodeName(dir).constData(), 0755);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, messages::BoxKind::Application);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].flags, messages::MB_ICONERROR);
    EXPECT_EQ(boxes[0].text, QStringLiteral("No se puede leer el directorio:\r\r%1/\r\rPermission denied").arg(dir));
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(w->Panel5->isVisibleTo(w.get()));
    EXPECT_FALSE(w->GrEncontrados->isVisibleTo(w.get()));

    // An empty folder is no error; listed again, the folder is read as any other.
    run(folder("empty"));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(w->GrEncontrados->isVisibleTo(w.get()));
    run(dir);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(keysOf(stored()), std::set<QString>{"A0001"});
}
