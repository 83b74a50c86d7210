#pragma once
// The yardstick of the import benchmark: the import's per-file work straight on the Firebird
// client's interfaces, both statements prepared once. A folder is walked as the import walks it
// (raw entries, the name tests, one stat); every code is looked up inside one read-only transaction
// kept for the folder, and a file that names no article costs that lookup and nothing more. A file
// that names one is handled as the import handles it (storeFile) and inserted in a transaction of
// its own, committed.
#include "data/firebird/client.h"
#include "platform/ansi.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

struct BareLogin {
    QString database; // a plain path (embedded engine) or host:path (server)
    QString user;
    QString password;
};

class BareImportLoop {
public:
    explicit BareImportLoop(const BareLogin &login)
        : master_(fb::Client::instance().master), util_(fb::Client::instance().util),
          status_(master_->getStatus()), st_(status_)
    {
        using namespace Firebird;
        IXpbBuilder *dpb = util_->getXpbBuilder(&st_, IXpbBuilder::DPB, nullptr, 0);
        if (!login.user.isEmpty())
            dpb->insertString(&st_, isc_dpb_user_name, login.user.toLatin1().constData());
        if (!login.password.isEmpty())
            dpb->insertString(&st_, isc_dpb_password, login.password.toLatin1().constData());
        // No character set, as the program's connection asks for none.
        attachment_ = fb::Client::instance().provider->attachDatabase(
            &st_, QFile::encodeName(login.database).constData(), dpb->getBufferLength(&st_), dpb->getBuffer(&st_));
        dpb->dispose();

        // As the program's connection: read committed, record version, wait on locks.
        writeTpb_ = tpb({isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait, isc_tpb_write});
        readTpb_ = tpb({isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait, isc_tpb_read});

        ITransaction *t = begin(writeTpb_);
        lookup_ = attachment_->prepare(&st_, t, 0, "SELECT * FROM ARTICULO WHERE ARTI_COD = ?", 3,
                                       IStatement::PREPARE_PREFETCH_METADATA);
        insert_ = attachment_->prepare(&st_, t, 0,
                                       "INSERT INTO FOTOS_ARTICULO (ARTI_COD, FTAR_ITEM, FTAR_IMAGEN) VALUES (?, ?, ?)",
                                       3, IStatement::PREPARE_PREFETCH_METADATA);
        t->commit(&st_);
        lookupIn_ = lookup_->getInputMetadata(&st_);
        lookupOut_ = lookup_->getOutputMetadata(&st_);
        insertIn_ = insert_->getInputMetadata(&st_);
        lookupBuffer_.resize(int(lookupIn_->getMessageLength(&st_)));
        rowBuffer_.resize(int(lookupOut_->getMessageLength(&st_)));
        insertBuffer_.resize(int(insertIn_->getMessageLength(&st_)));
    }

    ~BareImportLoop()
    {
        lookupIn_->release();
        lookupOut_->release();
        insertIn_->release();
        lookup_->free(&st_);
        insert_->free(&st_);
        attachment_->detach(&st_);
        status_->dispose();
    }

    BareImportLoop(const BareImportLoop &) = delete;
    BareImportLoop &operator=(const BareImportLoop &) = delete;

    // Every regular file of the folder whose name ends in the suffix exactly; how many rows were committed.
    int importFolder(const QByteArray &folder, const QByteArray &suffix)
    {
        DIR *dir = ::opendir(folder.constData());
        if (!dir)
            throw std::runtime_error("cannot list " + folder.toStdString());
        Firebird::ITransaction *reads = begin(readTpb_);
        int stored = 0;
        try {
            while (const dirent *entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
                if (!name.endsWith(suffix))
                    continue;
                const QByteArray code = name.left(name.indexOf('.'));
                const QByteArray path = folder + '/' + name;
                struct stat info {};
                if (code.size() > 15 || ::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
                    continue;
                if (articleExists(reads, code))
                    stored += storeFile(code, path) ? 1 : 0;
            }
        } catch (...) {
            ::closedir(dir);
            reads->rollback(&st_);
            throw;
        }
        ::closedir(dir);
        reads->commit(&st_);
        return stored;
    }

private:
    bool articleExists(Firebird::ITransaction *reads, const QByteArray &code)
    {
        using namespace Firebird;
        putText(lookupIn_, lookupBuffer_, 0, code);
        IResultSet *rs = lookup_->openCursor(&st_, reads, lookupIn_, lookupBuffer_.data(), lookupOut_, 0);
        const bool found = rs->fetchNext(&st_, rowBuffer_.data()) == IStatus::RESULT_OK;
        rs->close(&st_);
        return found;
    }

    // One file: true when its row was committed; a file gone since the listing is skipped. Read as the
    // import reads it: opened without blocking, a read lease tried and let go of, its size, times and
    // identity taken, read in segments straight into the blob, found unchanged at its end and still
    // under its path (a taken lease makes the wait for a file at rest needless); the blob's length
    // asked of the database before the row is inserted. A refused row is rolled back.
    bool storeFile(const QByteArray &code, const QByteArray &path)
    {
        using namespace Firebird;
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                return false;
            throw std::runtime_error("cannot open " + path.toStdString() + ": " + std::strerror(errno));
        }
        struct File {
            int fd;
            ~File() { ::close(fd); }
        } file{fd};
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
            throw std::runtime_error("cannot read " + path.toStdString());
        if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
        else if (errno == EAGAIN)
            throw std::runtime_error(path.toStdString() + " is open for writing");

        ITransaction *t = begin(writeTpb_);
        try {
            ISC_QUAD id{};
            IBlob *blob = attachment_->createBlob(&st_, t, &id, 0, nullptr);
            QByteArray segment(65535, Qt::Uninitialized);
            quint64 written = 0;
            for (;;) {
                const ssize_t got = ::read(fd, segment.data(), size_t(segment.size()));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    throw std::runtime_error("cannot read " + path.toStdString());
                if (got == 0)
                    break;
                blob->putSegment(&st_, unsigned(got), segment.constData());
                written += quint64(got);
            }
            struct stat now {}, named {};
            const auto same = [](const timespec &a, const timespec &b) {
                return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
            };
            if (::fstat(fd, &now) != 0 || now.st_size != opened.st_size || !same(now.st_mtim, opened.st_mtim)
                || !same(now.st_ctim, opened.st_ctim) || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino
                || written != quint64(opened.st_size) || ::stat(path.constData(), &named) != 0
                || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
                throw std::runtime_error(path.toStdString() + " changed while it was read");
            blob->close(&st_);
            if (storedLength(t, id) != written)
                throw std::runtime_error(path.toStdString() + " was not stored whole");
            putText(insertIn_, insertBuffer_, 0, code);
            std::memset(insertBuffer_.data() + insertIn_->getNullOffset(&st_, 1), 0, sizeof(short));
            const qint32 item = 1;
            std::memcpy(insertBuffer_.data() + insertIn_->getOffset(&st_, 1), &item, sizeof item);
            std::memset(insertBuffer_.data() + insertIn_->getNullOffset(&st_, 2), 0, sizeof(short));
            std::memcpy(insertBuffer_.data() + insertIn_->getOffset(&st_, 2), &id, sizeof id);
            insert_->execute(&st_, t, insertIn_, insertBuffer_.data(), nullptr, nullptr);
            if (insert_->getAffectedRecords(&st_) != 1) {
                t->rollback(&st_);
                return false;
            }
            t->commit(&st_);
            return true;
        } catch (const FbException &) {
            ThrowStatusWrapper quiet(master_->getStatus());
            try {
                t->rollback(&quiet);
            } catch (const FbException &) {
            }
            quiet.dispose();
            return false;
        }
    }

    // The blob's length as the database holds it, asked of the written blob opened again.
    quint64 storedLength(Firebird::ITransaction *t, ISC_QUAD id)
    {
        using namespace Firebird;
        IBlob *blob = attachment_->openBlob(&st_, t, &id, 0, nullptr);
        const unsigned char items[] = {isc_info_blob_total_length};
        unsigned char answer[32] = {};
        blob->getInfo(&st_, sizeof items, items, sizeof answer, answer);
        blob->close(&st_);
        if (answer[0] != isc_info_blob_total_length)
            throw std::runtime_error("no blob length");
        const unsigned length = unsigned(answer[1]) | unsigned(answer[2]) << 8;
        quint64 value = 0;
        for (unsigned i = length; i-- > 0;)
            value = value << 8 | answer[3 + i];
        return value;
    }

    QByteArray tpb(std::initializer_list<unsigned char> tags)
    {
        using namespace Firebird;
        IXpbBuilder *b = util_->getXpbBuilder(&st_, IXpbBuilder::TPB, nullptr, 0);
        for (unsigned char tag : tags)
            b->insertTag(&st_, tag);
        QByteArray bytes(reinterpret_cast<const char *>(b->getBuffer(&st_)), int(b->getBufferLength(&st_)));
        b->dispose();
        return bytes;
    }

    Firebird::ITransaction *begin(const QByteArray &tpb)
    {
        return attachment_->startTransaction(&st_, unsigned(tpb.size()),
                                             reinterpret_cast<const unsigned char *>(tpb.constData()));
    }

    void putText(Firebird::IMessageMetadata *meta, QByteArray &buffer, unsigned index, const QByteArray &text)
    {
        char *at = buffer.data() + meta->getOffset(&st_, index);
        const auto length = quint16(qMin<qsizetype>(text.size(), meta->getLength(&st_, index)));
        std::memcpy(at, &length, sizeof length);
        std::memcpy(at + 2, text.constData(), length);
        std::memset(buffer.data() + meta->getNullOffset(&st_, index), 0, sizeof(short));
    }

    Firebird::IMaster *master_;
    Firebird::IUtil *util_;
    Firebird::IStatus *status_;
    Firebird::ThrowStatusWrapper st_;
    Firebird::IAttachment *attachment_ = nullptr;
    Firebird::IStatement *lookup_ = nullptr;
    Firebird::IStatement *insert_ = nullptr;
    Firebird::IMessageMetadata *lookupIn_ = nullptr, *lookupOut_ = nullptr, *insertIn_ = nullptr;
    QByteArray writeTpb_, readTpb_, lookupBuffer_, rowBuffer_, insertBuffer_;
};

} // namespace bench
