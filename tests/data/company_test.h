#pragma once
// A company database and a data module pointed at it, for the tests of the database layer.
#include "data/dm.h"
#include "support/company_fixture.h"
#include "support/firebird_env.h"

#include <memory>

class CompanyTest : public testsupport::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        if (HasFatalFailure())
            return;
        path = testsupport::createCompany(folder.path(), QStringLiteral("01"), setup);
        module = std::make_unique<Tfdm>();
        point(module->Contavo, path);
    }
    void TearDown() override { module.reset(); }

    // Sets Database (and the login, over the server) the way the connection step does.
    void point(TSQLConnection *c, const QString &file)
    {
        if (needsServer()) {
            c->Params().setValue(QStringLiteral("Database"), testsupport::overServer(file));
            c->Params().setValue(QStringLiteral("User_Name"), testsupport::testUser());
            c->Params().setValue(QStringLiteral("password"), testsupport::testPassword());
        } else {
            c->Params().setValue(QStringLiteral("Database"), file);
        }
    }

    // The database as the fixture helpers reach it while Contavo may hold it: through the same
    // engine as the connection, never the other one.
    QString reach() const { return needsServer() ? testsupport::overServer(path) : path; }

    testsupport::CompanySetup setup;
    QString path;
    std::unique_ptr<Tfdm> module;
};

class ServerCompanyTest : public CompanyTest {
protected:
    bool needsServer() const override { return true; }
};
