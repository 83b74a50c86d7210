#pragma once
// Whether an open connection still reaches its database. A row the server refuses and a server that
// went away both come back as a failed statement; this tells the two apart.
class TSQLConnection;

// False when the connection is closed or the server does not answer.
bool connectionAlive(TSQLConnection &connection);
