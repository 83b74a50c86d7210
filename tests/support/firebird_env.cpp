/*
 * Supplies what the Firebird tests share: a login and server address read from environment
 * variables with built-in fallbacks, a temporary folder per test, and an availability check. The
 * check first asks for the client singleton, turning its exception into a failed assertion. Only
 * when a server is needed does it then try a TCP connection to the test server on port 3050.
 * FirebirdTest's SetUp runs the check after confirming its folder exists, so a missing library or
 * server fails the test rather than skipping it.
 */
#include "support/firebird_env.h"

#include "data/firebird/client.h"
#include "platform/errors.h"

#include <QDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {
QString env(const char *name, const char *fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

// Makes a blocking TCP connection and closes it at once. The host must be an IPv4 literal:
// inet_pton rejects names, and the result is then false without any connect.
bool listening(const QString &host, int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    const bool ok = ::inet_pton(AF_INET, host.toLatin1().constData(), &address.sin_addr) == 1
                 && ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}
} // namespace

QString testUser() { return env("CARGAFOT_TEST_USER", "TESTER"); }
QString testPassword() { return env("CARGAFOT_TEST_PASSWORD", "tester-pw"); }
QString testServer() { return env("CARGAFOT_TEST_SERVER", "127.0.0.1"); }

QString overServer(const QString &path)
{
    return testServer() + QLatin1Char(':') + path;
}

TestFolder::TestFolder()
{
    const QString root = qEnvironmentVariable("CARGAFOT_TEST_TMP");
    // Unset, the folder goes in the system temporary location; set, the root is created first and
    // the folder gets a random suffix under it.
    if (root.isEmpty()) {
        dir_ = std::make_unique<QTemporaryDir>();
    } else {
        QDir().mkpath(root);
        dir_ = std::make_unique<QTemporaryDir>(root + QStringLiteral("/test-XXXXXX"));
    }
}

::testing::AssertionResult firebirdAvailable(bool needServer)
{
    try {
        fb::Client::instance();
    } catch (const Exception &e) {
        return ::testing::AssertionFailure() << "Firebird client library missing: " << e.message().toStdString();
    }
    if (needServer && !listening(testServer(), 3050))
        return ::testing::AssertionFailure() << "no Firebird server listens on " << testServer().toStdString()
                                             << ":3050 (scripts/test starts one)";
    return ::testing::AssertionSuccess();
}

void FirebirdTest::SetUp()
{
    ASSERT_TRUE(folder.path().size() > 0) << "no temporary folder";
    ASSERT_TRUE(firebirdAvailable(needsServer()));
}

} // namespace testsupport
