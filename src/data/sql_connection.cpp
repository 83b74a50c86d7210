#include "data/sql_connection.h"

#include "data/firebird/attachment.h"
#include "data/sql_dataset.h"
#include "data/sql_statement.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>

namespace {
// The hourglass while a connection opens, when there is a screen to show it on.
class WaitCursor {
public:
    WaitCursor() : shown_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool shown_;
};

template <typename T>
void removeOne(std::vector<T *> &list, T *item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

TSQLConnection::TSQLConnection(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

TSQLConnection::~TSQLConnection()
{
    // The statements and data sets still registered belong to components that outlive nothing
    // here; let go of their statements before the attachment goes.
    for (SqlStatement *s : statements_)
        s->release();
    attachment_.reset();
}

bool TSQLConnection::connected() const
{
    return attachment_ != nullptr;
}

void TSQLConnection::setConnected(bool value)
{
    if (value == connected())
        return;
    if (value)
        open();
    else
        close();
}

void TSQLConnection::open()
{
    WaitCursor hourglass;
    const ConnectionOptions options = ConnectionOptions::read(params_, driverName_);
    fb::AttachOptions attach;
    attach.database = options.database;
    attach.user = options.userName;
    attach.password = options.password;
    attach.role = options.role;
    attach.charset = options.serverCharSet;
    attach.dialect = options.sqlDialect;
    // BlobSize needs no handling: every component reads blobs whole. CommitRetain has nothing to
    // retain: each read and each insert runs in a transaction of its own that ends at its commit.
    attachment_ = fb::Attachment::attach(attach);
    options_ = options;
}

void TSQLConnection::close()
{
    // Copies: closing a data set may unregister things.
    const auto dataSets = dataSets_;
    for (SqlDataSet *d : dataSets)
        if (d->active())
            d->close();
    const auto statements = statements_;
    for (SqlStatement *s : statements)
        s->release();
    std::unique_ptr<fb::Attachment> attachment = std::move(attachment_);
    attachment->detach();
}

void TSQLConnection::registerDataSet(SqlDataSet *dataSet)
{
    dataSets_.push_back(dataSet);
}

void TSQLConnection::unregisterDataSet(SqlDataSet *dataSet)
{
    removeOne(dataSets_, dataSet);
}

void TSQLConnection::registerStatement(SqlStatement *statement)
{
    statements_.push_back(statement);
}

void TSQLConnection::unregisterStatement(SqlStatement *statement)
{
    removeOne(statements_, statement);
}

fb::Attachment &TSQLConnection::attachment()
{
    if (!attachment_)
        open();
    return *attachment_;
}

fb::TransactionOptions TSQLConnection::transactionOptions(bool readOnly) const
{
    return options_.transaction(readOnly);
}
