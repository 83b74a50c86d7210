#pragma once
// Which failures of an insert are the database refusing that one row, told by the error codes of
// the server's status and never by its text: a key, a check, a required column, a trigger's
// exception, a value the column cannot hold. Anything else (input/output, a full disk, a lost
// connection, a shutdown, a lock conflict) says the database cannot go on taking rows.
#include "platform/errors.h"

#include <optional>

namespace fb {

// The refusal that the error tells of, with what the server names; nothing for any other failure.
std::optional<ERowRefused> refusal(const EDatabaseError &error);

} // namespace fb
