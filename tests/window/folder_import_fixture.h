#pragma once
// The main window connected to a company database of the test's own, with folders of image files
// made by the test and the run of the import at hand.
#include "platform/client_dataset.h"
#include "support/company_fixture.h"
#include "support/firebird_env.h"
#include "window/cargafoto_fixture.h"
#include "window/cargafoto_widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <map>
#include <set>

// The codes of stored picture rows, each once.
inline std::set<QString> keysOf(const std::multimap<QString, testsupport::StoredPicture> &rows)
{
    std::set<QString> keys;
    for (const auto &[code, _] : rows)
        keys.insert(code);
    return keys;
}

class FolderImportTest : public CargafotoTest {
protected:
    void SetUp() override
    {
        if (!setUpWithFirebird(false))
            return;
        company = testsupport::createCompany(tmp.filePath(QStringLiteral("srv")), QStringLiteral("01"),
                                             testsupport::CompanySetup{20, 0});
        // Box records carry what the window showed at that moment.
        messages::setInterceptor([this](const messages::Box &box) {
            boxes.push_back(box);
            bannerAtBox.push_back(w && w->Panel5->isVisibleTo(w.get()));
            return messages::IDOK;
        });
        fdm->Contavo->Params().setValue(QStringLiteral("Database"), company);
        fdm->Contavo->setConnected(true);
        window();
    }

    void TearDown() override
    {
        w.reset();
        if (fdm)
            fdm->Contavo->setConnected(false);
        CargafotoTest::TearDown();
    }

    // Articles with these codes (texts travel as Windows-1252).
    void addArticles(const QStringList &codes)
    {
        QStringList inserts;
        for (QString code : codes)
            inserts << QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_DESVAR, ARTI_TIPO, ARTI_EXIST, "
                                      "ARTI_UNIDAD, TAIV_COD) VALUES ('%1', 'x', 'N', 'P', 'S', 'UND', 1)")
                           .arg(code.replace(QLatin1Char('\''), QStringLiteral("''")));
        testsupport::runSql(company, inserts);
    }

    // A folder under the test's own, made empty.
    QString folder(const QString &name)
    {
        const QString path = tmp.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    static void writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
    {
        QFile f(QDir(dir).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    void run(const QString &dir, const QString &type = QStringLiteral("jpg"))
    {
        w->Dir->setText(dir);
        w->LDoc->setEditText(type);
        w->SpeedButton3Click(w->SpeedButton3);
    }

    // The found list from its first row on.
    QStringList listed() const
    {
        QStringList codes;
        for (int r = 0; r < w->CEncontrados->recordCount(); ++r)
            codes << w->CEncontrados->value(r, 0).toString();
        return codes;
    }

    // FOTOS_ARTICULO as code -> rows.
    std::multimap<QString, testsupport::StoredPicture> stored() const
    {
        std::multimap<QString, testsupport::StoredPicture> rows;
        for (const testsupport::StoredPicture &p : testsupport::readPictures(company))
            rows.emplace(p.code, p);
        return rows;
    }

    // Nothing half-stored: FOTOS_ARTICULO holds one row for each of the codes, with its file's bytes,
    // and nothing else.
    void expectStoredExactly(const QStringList &codes, const std::map<QString, QByteArray> &files) const
    {
        const auto rows = stored();
        std::set<QString> held;
        for (const auto &[code, row] : rows) {
            held.insert(code);
            const auto file = files.find(code);
            EXPECT_TRUE(file != files.end() && row.image == file->second) << code.toStdString();
        }
        EXPECT_EQ(held, std::set<QString>(codes.begin(), codes.end()));
        EXPECT_EQ(rows.size(), size_t(codes.size()));
    }

    // The entries of a folder in the order the file system yields them, as the run walks them.
    static QStringList walkOrder(const QString &dir)
    {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Unsorted);
    }

    QString company;
    std::vector<bool> bannerAtBox;
};
