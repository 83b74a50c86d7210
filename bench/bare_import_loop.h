#pragma once
// The yardstick of the import benchmark: the same per-file work straight on the Firebird client's
// interfaces (one lookup, one insert with the blob written in segments, one commit per file), with
// both statements prepared once.
#include "data/firebird/client.h"
#include "platform/ansi.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstring>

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

        IXpbBuilder *tpb = util_->getXpbBuilder(&st_, IXpbBuilder::TPB, nullptr, 0);
        for (unsigned char tag : {isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait, isc_tpb_write})
            tpb->insertTag(&st_, tag);
        tpb_ = QByteArray(reinterpret_cast<const char *>(tpb->getBuffer(&st_)), int(tpb->getBufferLength(&st_)));
        tpb->dispose();

        ITransaction *t = begin();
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

    // One file: true when its row was committed. A refused row is rolled back.
    bool importFile(const QString &code, const QString &path)
    {
        using namespace Firebird;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        const QByteArray image = file.readAll();
        const QByteArray key = ansi::encode(code);

        ITransaction *t = begin();
        try {
            putText(lookupIn_, lookupBuffer_, 0, key);
            IResultSet *rs = lookup_->openCursor(&st_, t, lookupIn_, lookupBuffer_.data(), lookupOut_, 0);
            const bool found = rs->fetchNext(&st_, rowBuffer_.data()) == IStatus::RESULT_OK;
            rs->close(&st_);
            if (!found) {
                t->commit(&st_);
                return false;
            }
            ISC_QUAD id{};
            IBlob *blob = attachment_->createBlob(&st_, t, &id, 0, nullptr);
            for (qsizetype at = 0; at < image.size(); at += 65535)
                blob->putSegment(&st_, unsigned(qMin<qsizetype>(65535, image.size() - at)), image.constData() + at);
            blob->close(&st_);
            putText(insertIn_, insertBuffer_, 0, key);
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

private:
    Firebird::ITransaction *begin()
    {
        return attachment_->startTransaction(&st_, unsigned(tpb_.size()),
                                             reinterpret_cast<const unsigned char *>(tpb_.constData()));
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
    QByteArray tpb_, lookupBuffer_, rowBuffer_, insertBuffer_;
};

} // namespace bench
