// Leaving the company field connects the data module to that company's database, against real
// company databases: the embedded engine for plain folders, the loopback server for logins.
#include "cargafoto_fixture.h"

#include "support/company_fixture.h"
#include "support/firebird_env.h"
#include "window/cargafoto_widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

using Calls = std::vector<std::string>;

// What the wait banner went through: its caption each time it was shown, and the paints it got
// while it carried a connection text (after a step it is hidden, so those came during the step).
struct BannerWatch : QObject {
    QStringList shown;
    int paintedConnecting = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Events also come while the panel is being destroyed, when it is a plain widget again.
        const auto *panel = qobject_cast<BevelPanel *>(o);
        if (!panel)
            return false;
        const QString caption = panel->caption();
        if (e->type() == QEvent::Show)
            shown << caption;
        if (e->type() == QEvent::Paint && caption.startsWith(QStringLiteral("Conectando")))
            ++paintedConnecting;
        return false;
    }
};

// Which database the open connection reaches, and which attachment it is.
struct Attached {
    int articles = -1;
    qint64 attachment = -1;
};

QString param(const char *name)
{
    return fdm->Contavo->Params().value(QString::fromLatin1(name));
}

qsizetype lineOf(const QStringList &lines, const char *start)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(QLatin1String(start)))
            return i;
    return -1;
}

} // namespace

class EmbeddedConnectionStep : public CargafotoTest {
protected:
    virtual bool viaServer() const { return false; }

    void SetUp() override
    {
        if (!setUpWithFirebird(viaServer()))
            return;
        // A data module of the test's own: the declared entries, nothing open.
        module_ = std::make_unique<Tfdm>();
        fdm = module_.get();
        serverEntry = viaServer() ? testsupport::overServer(folder.path()) : folder.path();
        writeAppFile(QStringLiteral("SERVIDORES.cfg"), serverEntry.toLocal8Bit() + "\r\n");
        takeCalls = false; // the real handlers run
    }

    void TearDown() override
    {
        CargafotoTest::TearDown(); // the window first: it is bound to the module
        module_.reset();           // closes Contavo, so the test's files are free again
        fdm = previous_;
    }

    Tfcargafoto &shownAndWatched()
    {
        Tfcargafoto &win = shown();
        win.Panel5->installEventFilter(&banner);
        return win;
    }

    void fill(const QString &server, const QString &user, const QString &password, const QString &company)
    {
        int index = w->Servidor->findText(server);
        if (index < 0) {
            w->Servidor->addItem(server);
            index = w->Servidor->count() - 1;
        }
        w->Servidor->setCurrentIndex(index);
        w->Tusua->setText(user);
        w->TClave->setText(password);
        w->Cia->setText(company);
    }
    void fill(const QString &user, const QString &password, const QString &company)
    {
        fill(serverEntry, user, password, company);
    }

    // Into the company field from elsewhere (no exit), then out of it by the key given.
    void leaveCompany(int key = Qt::Key_Tab, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        w->Cia->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w->Cia);
        press(key, modifiers);
        ASSERT_NE(QApplication::focusWidget(), w->Cia);
    }

    Attached attached()
    {
        EXPECT_TRUE(fdm->Contavo->connected()); // a query would otherwise open it by itself
        if (!fdm->Contavo->connected())
            return {};
        fdm->QBorrar->setSQL(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM ARTICULO), CURRENT_CONNECTION FROM RDB$DATABASE"));
        const DataPacket p = fdm->QBorrar->openAll();
        fdm->QBorrar->close();
        return {p.rows.at(0).at(0).toInt(), p.rows.at(0).at(1).toLongLong()};
    }

    bool buttonsEnabled() const { return w->SpeedButton3->isEnabled() && w->SpeedButton4->isEnabled(); }
    bool buttonsDisabled() const { return !w->SpeedButton3->isEnabled() && !w->SpeedButton4->isEnabled(); }

    testsupport::TestFolder folder;
    QString serverEntry;
    BannerWatch banner;

private:
    Tfdm *previous_ = fdm;
    std::unique_ptr<Tfdm> module_;
};

class ServerConnectionStep : public EmbeddedConnectionStep {
protected:
    bool viaServer() const override { return true; }
};

TEST_F(EmbeddedConnectionStep, EveryExitWithTheFieldsFilledConnectsAnew)
{
    testsupport::createCompany(folder.path(), QStringLiteral("01"), {4, 2});
    testsupport::createCompany(folder.path(), QStringLiteral("02"), {6, 2});
    Tfcargafoto &win = shownAndWatched();
    const QStringList declared = fdm->Contavo->Params().lines();
    ASSERT_TRUE(buttonsDisabled());

    fill(QStringLiteral("ana"), QStringLiteral("clave"), QStringLiteral("01"));
    leaveCompany();
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(fdm->Contavo->connected());
    const Attached first = attached();
    EXPECT_EQ(first.articles, 4);
    EXPECT_EQ(param("Database"), testsupport::companyPath(folder.path(), QStringLiteral("01")));
    EXPECT_EQ(param("User_Name"), QStringLiteral("ana"));
    EXPECT_EQ(param("password"), QStringLiteral("clave"));
    EXPECT_EQ(banner.shown, QStringList{QStringLiteral("Conectando a la base de datos 01 ...")});
    EXPECT_GE(banner.paintedConnecting, 1);
    EXPECT_FALSE(win.Panel5->isVisible());
    EXPECT_TRUE(buttonsEnabled());
    // Database and User_Name keep their places; the password comes last.
    const QStringList lines = fdm->Contavo->Params().lines();
    ASSERT_EQ(lines.size(), declared.size() + 1);
    EXPECT_EQ(lines.indexOf("Database=" + param("Database")), lineOf(declared, "Database="));
    EXPECT_EQ(lines.indexOf(QStringLiteral("User_Name=ana")), lineOf(declared, "User_Name="));
    EXPECT_EQ(lines.last(), QStringLiteral("password=clave"));

    // Nothing changed, and still a new attachment.
    leaveCompany(Qt::Key_Backtab, Qt::ShiftModifier);
    const Attached again = attached();
    EXPECT_EQ(again.articles, 4);
    EXPECT_NE(again.attachment, first.attachment);
    EXPECT_EQ(banner.shown.size(), 2);
    EXPECT_EQ(fdm->Contavo->Params().lines(), lines);

    // Another company, left by Enter.
    fill(QStringLiteral("ana"), QStringLiteral("clave"), QStringLiteral("02"));
    leaveCompany(Qt::Key_Return);
    EXPECT_EQ(attached().articles, 6);
    EXPECT_EQ(param("Database"), testsupport::companyPath(folder.path(), QStringLiteral("02")));
    EXPECT_EQ(banner.shown.last(), QStringLiteral("Conectando a la base de datos 02 ..."));
    EXPECT_EQ(fdm->Contavo->Params().lines().size(), lines.size());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EmbeddedConnectionStep, AnEmptyCompanyUserOrPasswordLeavesEverythingAsItWas)
{
    testsupport::createCompany(folder.path(), QStringLiteral("01"), {4, 2});
    testsupport::createCompany(folder.path(), QStringLiteral("02"), {6, 2});
    Tfcargafoto &win = shownAndWatched();
    struct Case {
        const char *label;
        QString user, password, company;
    };
    const Case cases[] = {
        {"no company", "ana", "clave", ""},
        {"no user", "", "clave", "02"},
        {"no password", "ana", "", "02"},
        {"nothing", "", "", ""},
    };
    // Before any connection: it stays closed on the declared entries, the buttons disabled.
    const QStringList declared = fdm->Contavo->Params().lines();
    for (const Case &c : cases) {
        fill(c.user, c.password, c.company);
        leaveCompany();
        EXPECT_FALSE(fdm->Contavo->connected()) << c.label;
        EXPECT_EQ(fdm->Contavo->Params().lines(), declared) << c.label;
        EXPECT_TRUE(buttonsDisabled()) << c.label;
    }
    EXPECT_TRUE(banner.shown.isEmpty());

    // After one: it stays on the earlier company, with the same attachment.
    fill(QStringLiteral("ana"), QStringLiteral("clave"), QStringLiteral("01"));
    leaveCompany();
    const Attached before = attached();
    const QStringList entries = fdm->Contavo->Params().lines();
    for (const Case &c : cases) {
        fill(c.user, c.password, c.company);
        leaveCompany();
        const Attached now = attached();
        EXPECT_EQ(now.articles, 4) << c.label;
        EXPECT_EQ(now.attachment, before.attachment) << c.label;
        EXPECT_EQ(fdm->Contavo->Params().lines(), entries) << c.label;
        EXPECT_TRUE(buttonsEnabled()) << c.label;
    }
    EXPECT_EQ(banner.shown.size(), 1);
    EXPECT_FALSE(win.Panel5->isVisible());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EmbeddedConnectionStep, BlanksCountAsFilledAndStayWhereTyped)
{
    struct Case {
        const char *label;
        QString server, user, password, company;
    };
    const QString blankServer = folder.file(QStringLiteral("srv "));
    const Case cases[] = {
        {"company after a blank", folder.path(), "ana", "clave", " 01"},
        {"server ending in a blank", blankServer, "ana", "clave", "01"},
        {"user and password of blanks", folder.path(), "  ", "   ", "01"},
    };
    for (const Case &c : cases)
        testsupport::createCompany(c.server, c.company, {3, 0});

    shownAndWatched();
    for (const Case &c : cases) {
        fill(c.server, c.user, c.password, c.company);
        leaveCompany();
        EXPECT_TRUE(boxes.empty()) << c.label << ": " << (boxes.empty() ? "" : boxes.back().text.toStdString());
        boxes.clear();
        // Only a path kept exactly as typed reaches these databases.
        EXPECT_TRUE(fdm->Contavo->connected()) << c.label;
        EXPECT_EQ(param("Database"), c.server + "/datos/" + c.company + "/contavo.fdb") << c.label;
        EXPECT_EQ(param("User_Name"), c.user) << c.label;
        EXPECT_EQ(param("password"), c.password) << c.label;
        EXPECT_EQ(banner.shown.last(), "Conectando a la base de datos " + c.company + " ...") << c.label;
    }
    EXPECT_EQ(size_t(banner.shown.size()), std::size(cases));
}

TEST_F(EmbeddedConnectionStep, OnlyLeavingForAnotherControlRunsTheStep)
{
    testsupport::createCompany(folder.path(), QStringLiteral("01"), {4, 2});
    testsupport::createCompany(folder.path(), QStringLiteral("02"), {6, 2});
    Tfcargafoto &win = shownAndWatched();
    fill(QStringLiteral("ana"), QStringLiteral("clave"), QStringLiteral("01"));
    leaveCompany();
    const Attached before = attached();
    // The import and the list are not what is tested here: only their calls are recorded.
    win.handlerHook = [this](const char *name) {
        calls.emplace_back(name);
        return std::string(name) != "CiaExit";
    };
    calls.clear();

    // Another company typed, then F2, F8 and their buttons without leaving the field.
    QTest::mouseClick(win.Cia, Qt::LeftButton);
    win.Cia->selectAll();
    QTest::keyClicks(win.Cia, QStringLiteral("02"));
    press(Qt::Key_F2);
    press(Qt::Key_F8);
    QTest::mouseClick(win.SpeedButton3, Qt::LeftButton);
    QTest::mouseClick(win.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(calls, (Calls{"SpeedButton3Click", "SpeedButton4Click", "SpeedButton3Click", "SpeedButton4Click"}));

    // Another window taking the activation, and a popup over the field.
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    QMenu popup;
    popup.addAction(QStringLiteral("x"));
    popup.popup(win.Cia->mapToGlobal(QPoint(5, 5)));
    QApplication::processEvents();
    popup.hide();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));

    ASSERT_EQ(QApplication::focusWidget(), win.Cia);
    EXPECT_EQ(win.Cia->text(), QStringLiteral("02"));
    EXPECT_EQ(banner.shown.size(), 1);
    EXPECT_EQ(attached().attachment, before.attachment);
    EXPECT_EQ(param("Database"), testsupport::companyPath(folder.path(), QStringLiteral("01")));

    // A click into another field is an exit.
    QTest::mouseClick(win.Dir, Qt::LeftButton);
    EXPECT_EQ(calls.back(), "CiaExit");
    EXPECT_EQ(attached().articles, 6);
    EXPECT_EQ(banner.shown.size(), 2);
}

TEST_F(ServerConnectionStep, ARefusedLoginIsShownWithoutTheBannerAndACorrectedOneConnects)
{
    testsupport::createCompany(folder.path(), QStringLiteral("01"), {4, 2});
    Tfcargafoto &win = shownAndWatched();
    const QString user = testsupport::testUser();
    const QString wrong = QStringLiteral("wrong-Zq81");
    const QString database = testsupport::overServer(testsupport::companyPath(folder.path(), QStringLiteral("01")));

    // Refused before any connection, then right, then refused again: the buttons keep their state.
    struct Phase {
        const char *label;
        QString password;
        bool opens;
        bool buttonsAfter;
    };
    const Phase phases[] = {
        {"refused first", wrong, false, false},
        {"corrected", testsupport::testPassword(), true, true},
        {"refused after a connection", wrong, false, true},
        {"corrected again", testsupport::testPassword(), true, true},
    };
    size_t errors = 0;
    for (const Phase &p : phases) {
        fill(user, p.password, QStringLiteral("01"));
        leaveCompany();
        errors += p.opens ? 0 : 1;
        ASSERT_EQ(boxes.size(), errors) << p.label;
        if (!p.opens) {
            const messages::Box &box = boxes.back();
            EXPECT_EQ(box.kind, messages::BoxKind::Error) << p.label;
            EXPECT_TRUE(box.text.contains(QStringLiteral("Your user name and password are not defined")))
                << p.label << ": " << box.text.toStdString();
            EXPECT_FALSE(box.text.contains(wrong)) << p.label << ": the password is shown";
        }
        EXPECT_EQ(fdm->Contavo->connected(), p.opens) << p.label;
        if (p.opens)
            EXPECT_EQ(attached().articles, 4) << p.label;
        // The entries of the attempt stay, refused or not.
        EXPECT_EQ(param("Database"), database) << p.label;
        EXPECT_EQ(param("User_Name"), user) << p.label;
        EXPECT_EQ(param("password"), p.password) << p.label;
        EXPECT_EQ(buttonsEnabled(), p.buttonsAfter) << p.label;
        EXPECT_EQ(buttonsDisabled(), !p.buttonsAfter) << p.label;
        // The banner is not left over the fields to correct.
        EXPECT_FALSE(win.Panel5->isVisible()) << p.label;
    }
    EXPECT_EQ(size_t(banner.shown.size()), std::size(phases));
}
