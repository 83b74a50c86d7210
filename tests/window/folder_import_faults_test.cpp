// The folder import over a database that cannot store any more.
#include "window/folder_import_fixture.h"

#include <QFileInfo>
#include <csignal>
#include <set>
#include <sys/resource.h>

namespace {

// While it lives, no file of this process grows past the size: a write past it fails with "File too
// large" instead of ending the process, as on a full disk. The embedded engine writes the database
// from this process, so the database cannot grow either; nothing else needs special rights.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 size)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = rlim_t(size);
        set_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool set() const { return set_; }

private:
    rlimit old_{};
    void (*previous_)(int) = SIG_DFL;
    bool set_ = false;
};

QByteArray picture(int seed, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed * 7) ^ (i >> 8));
    return bytes;
}

} // namespace

TEST_F(FolderImportTest, ADatabaseThatCannotGrowEndsTheRunWithWhatWasCommitted)
{
    const QString dir = folder("fotos");
    std::map<QString, QByteArray> files;
    for (int i = 1; i <= 12; ++i) {
        const QString code = testsupport::articleCode(i);
        files[code] = picture(i, 200 * 1024);
        writeFile(dir, code + ".jpg", files[code]);
    }

    {
        // Room for two or three of the pictures.
        FileSizeLimit limit(QFileInfo(company).size() + 600 * 1024);
        ASSERT_TRUE(limit.set());
        run(dir);
    }

    // One box with the engine's error and no refusal in it, then the list of what was committed.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, messages::BoxKind::Error);
    EXPECT_TRUE(boxes[0].text.startsWith("I/O error during") && boxes[0].text.contains("File too large"))
        << boxes[0].text.toStdString();
    EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("rechazó"))) << boxes[0].text.toStdString();
    EXPECT_TRUE(bannerAtBox[0]);
    EXPECT_TRUE(w->GrEncontrados->isVisibleTo(w.get()));
    EXPECT_FALSE(w->Panel5->isVisibleTo(w.get()));
    const QStringList committed = listed();
    ASSERT_FALSE(committed.isEmpty());
    ASSERT_LT(committed.size(), 12);
    // The database holds what is listed.
    expectStoredExactly(committed, files);

    // With room again the same connection stores the rest, and what was stored before is refused.
    boxes.clear();
    run(dir);
    EXPECT_EQ(stored().size(), files.size());
    EXPECT_EQ(listed().size() + committed.size(), qsizetype(files.size()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("Imagen ya guardada (clave PK_FOTOS_ARTICULO): ")))
        << boxes[0].text.toStdString();
}
