#pragma once
// A main window built against a registry export and an application folder of the test's own, with
// every message box recorded instead of shown and every wired handler call recorded.
#include "data/dm.h"
#include "platform/messages.h"
#include "support/firebird_env.h"
#include "window/cargafoto.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class CargafotoTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        if (!fdm) {
            fdm = new Tfdm;
            ownsDataModule() = true;
        }
    }
    static void TearDownTestSuite()
    {
        if (ownsDataModule()) {
            delete fdm;
            fdm = nullptr;
            ownsDataModule() = false;
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        app = tmp.filePath(QStringLiteral("app"));
        ASSERT_TRUE(QDir().mkpath(app));
        messages::setInterceptor([this](const messages::Box &box) {
            boxes.push_back(box);
            return 1;
        });
        setDirectorio(QStringLiteral("\"%1\"").arg(app));
        writeAppFile(QStringLiteral("SERVIDORES.cfg"), "srv1\r\nsrv2\r\n");
    }

    // For fixtures over a company database: the window's set-up, then Firebird. False when either
    // failed; the caller then stops, since without its folder the company would be made wherever a
    // relative path leads.
    bool setUpWithFirebird(bool needServer)
    {
        CargafotoTest::SetUp();
        if (!HasFatalFailure())
            [&] { ASSERT_TRUE(testsupport::firebirdAvailable(needServer)); }();
        return !HasFatalFailure();
    }

    void TearDown() override
    {
        w.reset();
        messages::setInterceptor(nullptr);
        qunsetenv("CONTAVO_REGISTRY");
    }

    // The registry export: the suite's key with Directorio set to this .reg value text, or no key.
    void setDirectorio(const QString &regValue, bool withKey = true)
    {
        const QString path = tmp.filePath(QStringLiteral("registry.reg"));
        QFile::remove(path); // it may be a FIFO or a link left by an earlier case
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray text = "Windows Registry Editor Version 5.00\r\n\r\n";
        if (withKey) {
            text += "[HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Contavo2021]\r\n";
            if (!regValue.isEmpty())
                text += "\"Directorio\"=" + regValue.toUtf8() + "\r\n";
        } else {
            text += "[HKEY_LOCAL_MACHINE\\Software\\Tarvex\\Other]\r\n\"Directorio\"=\"" + app.toUtf8() + "\"\r\n";
        }
        f.write(text);
        qputenv("CONTAVO_REGISTRY", path.toLocal8Bit());
    }

    void writeAppFile(const QString &name, const QByteArray &bytes)
    {
        QFile::remove(QDir(app).filePath(name)); // it may be a FIFO or a link left by an earlier case
        QFile f(QDir(app).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The application file, or the registry export, put in place by `make` (a FIFO, a link...).
    void replaceAppFile(const QString &name, const std::function<bool(const QString &)> &make)
    {
        const QString path = QDir(app).filePath(name);
        QFile::remove(path);
        ASSERT_TRUE(make(path)) << name.toStdString();
    }
    void replaceRegistry(const std::function<bool(const QString &)> &make)
    {
        const QString path = tmp.filePath(QStringLiteral("registry.reg"));
        QFile::remove(path);
        ASSERT_TRUE(make(path));
        qputenv("CONTAVO_REGISTRY", path.toLocal8Bit());
    }

    Tfcargafoto &window()
    {
        if (!w) {
            w = std::make_unique<Tfcargafoto>();
            w->handlerHook = [this](const char *name) {
                calls.emplace_back(name);
                return takeCalls;
            };
        }
        return *w;
    }

    // Shown and active, as after the start of the message loop.
    Tfcargafoto &shown()
    {
        Tfcargafoto &win = window();
        win.show();
        win.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&win));
        return win;
    }

    // A key the way the platform delivers it: to the window, then to the focused control.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w->windowHandle(), Qt::Key(key), modifiers);
    }

    void enableBarButtons()
    {
        w->SpeedButton3->setEnabled(true);
        w->SpeedButton4->setEnabled(true);
    }

    static QTemporaryDir makeTmp()
    {
        const QString base = qEnvironmentVariable("CARGAFOT_TEST_TMP");
        if (!base.isEmpty())
            QDir().mkpath(base);
        return base.isEmpty() ? QTemporaryDir() : QTemporaryDir(QDir(base).filePath(QStringLiteral("window-XXXXXX")));
    }

    QTemporaryDir tmp = makeTmp();
    QString app;
    std::vector<messages::Box> boxes;
    std::vector<std::string> calls; // wired handler calls, in order
    bool takeCalls = true;          // the hook replaces the handlers while this holds
    std::unique_ptr<Tfcargafoto> w;

private:
    static bool &ownsDataModule()
    {
        static bool owns = false;
        return owns;
    }
};
