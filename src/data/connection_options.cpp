#include "data/connection_options.h"

#include "data/firebird/transaction.h"

QString trimBlanks(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from).unicode() <= 32)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 32)
        --to;
    return text.mid(from, to - from);
}

namespace {
bool isTrue(const QString &value)
{
    return trimBlanks(value).toUpper() == QLatin1String("TRUE");
}
} // namespace

ConnectionOptions ConnectionOptions::read(const ConnectionParams &params, const QString &driverName)
{
    ConnectionOptions o;
    o.database = trimBlanks(params.value(QStringLiteral("Database")));
    o.userName = params.value(QStringLiteral("USER_NAME"));
    o.password = params.value(QStringLiteral("PASSWORD"));
    o.role = trimBlanks(params.value(QStringLiteral("RoleName")));
    o.waitOnLocks = isTrue(params.value(QStringLiteral("WaitOnLocks")));
    o.commitRetain = isTrue(params.value(QStringLiteral("CommitRetain")));
    o.serverCharSet = trimBlanks(params.value(QStringLiteral("ServerCharSet")));

    const QString isolation = params.value(driverName + QStringLiteral(" TransIsolation")).toLower();
    // Any value but the two named reads as read committed; dirty read shares its Firebird form
    // (see transaction()).
    o.isolation = isolation == QLatin1String("repeatableread") ? Isolation::RepeatableRead : Isolation::ReadCommitted;

    bool ok = false;
    const int dialect = trimBlanks(params.value(QStringLiteral("SQLDialect"))).toInt(&ok);
    o.sqlDialect = ok ? dialect : 3;
    const int blobSize = trimBlanks(params.value(QStringLiteral("BlobSize"))).toInt(&ok);
    o.blobSize = ok ? blobSize : -1;
    return o;
}

fb::TransactionOptions ConnectionOptions::transaction(bool readOnly) const
{
    fb::TransactionOptions t;
    if (isolation == Isolation::RepeatableRead) {
        // Repeatable read: a snapshot (concurrency) of the database as the transaction started.
        t.isolation = fb::TransactionOptions::Isolation::Concurrency;
    } else {
        // Read committed with record version: each statement sees what is committed when it runs,
        // without waiting for writers. Firebird never reads uncommitted data, so this is also the
        // nearest it has to a dirty read.
        t.isolation = fb::TransactionOptions::Isolation::ReadCommitted;
        t.recordVersion = true;
    }
    t.wait = waitOnLocks;
    t.readOnly = readOnly;
    return t;
}
