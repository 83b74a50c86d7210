#pragma once
// What the Firebird tests share: the loopback server's login, a folder per test, and a check that
// fails a test (never skips it) when the client library or the server is missing.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// From CARGAFOT_TEST_USER / CARGAFOT_TEST_PASSWORD / CARGAFOT_TEST_SERVER; TESTER, tester-pw, 127.0.0.1.
QString testUser();
QString testPassword();
QString testServer();
// The database file reached through the loopback server: "127.0.0.1:/path".
QString overServer(const QString &path);

// A fresh folder for one test, under $CARGAFOT_TEST_TMP when set; removed with the object.
class TestFolder {
public:
    TestFolder();
    QString path() const { return dir_->path(); }
    QString file(const QString &name) const { return dir_->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// Success when the client library loads and, with needServer, the server listens on port 3050.
::testing::AssertionResult firebirdAvailable(bool needServer);

// Fails the test in SetUp when Firebird is missing; gives each test a folder of its own.
class FirebirdTest : public ::testing::Test {
protected:
    void SetUp() override;
    virtual bool needsServer() const { return false; }
    TestFolder folder;
};

} // namespace testsupport
