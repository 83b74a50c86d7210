/*
 * Tells a live connection from a dead one: a closed connection reads false; otherwise the server
 * must answer a ping, and any database error it raises means false.
 */
#include "data/connection_alive.h"

#include "data/firebird/attachment.h"
#include "data/firebird/client.h"
#include "data/sql_connection.h"
#include "platform/errors.h"

bool connectionAlive(TSQLConnection &connection)
{
    if (!connection.connected())
        return false;
    try {
        fb::guarded([&](Firebird::ThrowStatusWrapper *st) { connection.attachment().handle()->ping(st); });
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}
