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
    QString serverCharSet; // empty when the list names none
    bool waitOnLocks = false;
    bool commitRetain = false;
    enum class Isolation { ReadCommitted, RepeatableRead };
    Isolation isolation = Isolation::ReadCommitted;
    int sqlDialect = 3;
    int blobSize = -1;

    // driverName forms the name of the isolation line ("Interbase TransIsolation").
    static ConnectionOptions read(const ConnectionParams &params, const QString &driverName);

    // The character set the attachment asks for: the list's, else Windows-1252, the code page of
    // every text this program reads or writes.
    QString attachmentCharSet() const;
    fb::TransactionOptions transaction(bool readOnly) const;
};

// Removes the characters of code 32 and below at both ends.
QString trimBlanks(const QString &text);
