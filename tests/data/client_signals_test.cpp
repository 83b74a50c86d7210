// The Firebird client puts handlers of its own on SIGINT and SIGTERM at the first attachment of a
// process, which would keep the program from ending by them; the attachment takes them back.
#include "platform/close_signals.h"
#include "support/company_fixture.h"
#include "support/firebird_env.h"

#include "data/firebird/attachment.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

void (*handlerOf(int signal))(int)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

// A server that takes connections and never answers: a socket that listens and accepts nothing (the
// system completes the connection all the same). Its port, or 0.
int silentServer()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(s, 8) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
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

// The first attachment of a process waits on a server that does not answer while SIGTERM comes: the
// client has put its own handlers in place by then, and the signal still reaches the watchdog,
// which ends the process with SIGTERM's status.
TEST_F(ClientSignals, ATermWhileTheFirstAttachmentWaitsEndsTheProgramAllTheSame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int port = silentServer();
            if (port == 0)
                std::exit(2);
            CloseSignals caught;
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                ::kill(::getpid(), SIGTERM);
            }).detach();
            fb::AttachOptions options;
            options.database = QStringLiteral("127.0.0.1/%1:/nowhere/contavo.fdb").arg(port);
            options.user = QStringLiteral("SYSDBA");
            options.password = QStringLiteral("x");
            try {
                fb::Attachment::attach(options);
            } catch (...) {
            }
            std::exit(0); // the attachment gave up before the watchdog ended the process
        },
        testing::KilledBySignal(SIGTERM), "cargafot: SIGTERM: el cierre no terminó en 3 s; fin forzado");
}
