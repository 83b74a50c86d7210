#pragma once
// A company database as the program finds it: <server folder>/datos/<company>/contavo.fdb with
// ARTICULO, FOTOS_ARTICULO and CONFIGURACION, and sample articles.
#include "platform/data_packet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

struct CompanySetup {
    int articles = 20;
    int picturedEvery = 3; // every K-th article has ARTI_FOTO set; 0: none has
    // The database's default character set, which every text column takes; the sample texts are
    // sent as Windows-1252 and the server converts them.
    QString charset = QStringLiteral("WIN1252");
};

struct ArticleColumn {
    const char *name;
    const char *sqlType;
    bool required;
};
// The 48 columns of ARTICULO, in order.
const std::vector<ArticleColumn> &articleColumns();

QString companyPath(const QString &serverFolder, const QString &company);
// Creates the database through the embedded engine (page size 16 KB, forced writes, dialect 3,
// the setup's character set) and fills it in one transaction; returns its path.
QString createCompany(const QString &serverFolder, const QString &company, const CompanySetup &setup = {});

// The sample articles, numbered from 1: "A0001"...; accented descriptions.
QString articleCode(int number);
QString articleDescription(int number);
bool articlePictured(int number, const CompanySetup &setup);
QByteArray articlePicture(int number);

// Runs the statements in one transaction. A plain path goes through the embedded engine, "host:path"
// through the server with the test login. Texts travel as Windows-1252.
void runSql(const QString &database, const QStringList &statements);
// Every row of a query, as the data layer delivers them.
DataPacket selectAll(const QString &database, const QString &sql);

struct StoredPicture {
    QString code;
    int item = 0;
    QByteArray image;
    bool imageNull = false;
};
// FOTOS_ARTICULO ordered by code and item.
std::vector<StoredPicture> readPictures(const QString &database);

} // namespace testsupport
