#pragma once
// What a connection reads from its Params when it opens.
#include "data/connection_params.h"

#include <QString>

namespace fb { struct TransactionOptions; }

struct ConnectionOptions {
    QString database;
    QString userName;
    QString password;
    QString role;
    // Handed to the attachment as it stands; empty: no character set is asked for, so texts
    // arrive as the database stores them and parameters are taken in their column's set.
    QString serverCharSet;
    bool waitOnLocks = false;
    bool commitRetain = false;
    enum class Isolation { ReadCommitted, RepeatableRead };
    Isolation isolation = Isolation::ReadCommitted;
    int sqlDialect = 3;
    int blobSize = -1;

    // driverName forms the name of the isolation line ("Interbase TransIsolation").
    static ConnectionOptions read(const ConnectionParams &params, const QString &driverName);

    fb::TransactionOptions transaction(bool readOnly) const;
};

// Removes the characters of code 32 and below at both ends.
QString trimBlanks(const QString &text);
