// The Firebird client puts handlers of its own on SIGINT and SIGTERM at the first attachment of a
// process, which would keep the program from ending by them; the attachment takes them back.
#include "platform/close_signals.h"
#include "support/company_fixture.h"
#include "support/firebird_env.h"

#include <csignal>

namespace {

void (*handlerOf(int signal))(int)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

} // namespace

using ClientSignals = testsupport::FirebirdTest;

// CTest runs every test in a process of its own, so the attachments here are the process's first.
TEST_F(ClientSignals, StayThoseOfTheProgramAfterAnAttachment)
{
    CloseSignals caught;
    const auto ours = handlerOf(SIGTERM);
    ASSERT_EQ(handlerOf(SIGINT), ours);
    // A refused attachment, then a created database.
    EXPECT_ANY_THROW(testsupport::selectAll(folder.file(QStringLiteral("missing.fdb")),
                                            QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
    EXPECT_EQ(handlerOf(SIGINT), ours);
    EXPECT_EQ(handlerOf(SIGTERM), ours);
    testsupport::createCompany(folder.path(), QStringLiteral("01"));
    EXPECT_EQ(handlerOf(SIGINT), ours);
    EXPECT_EQ(handlerOf(SIGTERM), ours);
}
