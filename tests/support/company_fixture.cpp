/*
 * Test helpers that create and query Firebird company databases. createCompany makes the database
 * file at a path derived from the server folder, creates three tables, grants them to PUBLIC and
 * inserts setup.articles rows. Those rows are built from articleCode, articleDescription,
 * articlePictured and articlePicture, so tests can recompute any expected row from its number.
 * runSql and selectAll connect through attach, which picks credentials from the form of the path.
 * readPictures is selectAll applied to the picture table.
 */
#include "support/company_fixture.h"

#include "data/firebird/attachment.h"
#include "data/firebird/statement.h"
#include "data/firebird/values.h"
#include "support/firebird_env.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace testsupport {

namespace {

std::unique_ptr<fb::Attachment> attach(const QString &database)
{
    fb::AttachOptions o;
    o.database = database;
    // A plain path is the embedded engine, which checks no password.
    const bool remote = database.indexOf(QLatin1Char(':')) > 1;
    o.user = remote ? testUser() : QStringLiteral("SYSDBA");
    o.password = remote ? testPassword() : QString();
    // Text is passed in this character set, so the non-ASCII descriptions must fit in it.
    o.charset = QStringLiteral("WIN1252");
    return fb::Attachment::attach(o);
}

// The descriptions are used in turn, and each one contains non-ASCII characters.
const char *const descriptions[] = {
    "Tornillo cabeza hexagonal ñ", "Arandela de presión", "Válvula de paso ½\"", "Cañería galvanizada",
    "Pintura acrílica €", "Señal de tránsito", "Pegante epóxico", "Niple de ¾ con rosca",
};

} // namespace

// Built once, on the first call. The order of the list is the column order of ARTICULO, and the
// flag adds NOT NULL to that column.
const std::vector<ArticleColumn> &articleColumns()
{
    static const std::vector<ArticleColumn> columns = {
        {"ARTI_COD", "VARCHAR(15)", true},        {"GRUP_COD", "VARCHAR(2)", false},
        {"SUBG_COD", "VARCHAR(3)", false},        {"MARC_COD", "VARCHAR(3)", false},
        {"ARTI_DES", "VARCHAR(60)", true},        {"ARTI_DESVAR", "CHAR(1)", true},
        {"ARTI_TIPO", "CHAR(1)", true},           {"ARTI_EXIST", "CHAR(1)", true},
        {"ARTI_FECHA", "DATE", false},            {"ARTI_UNIDAD", "VARCHAR(8)", true},
        {"ARTI_PRECIO", "NUMERIC(15,2)", false},  {"ARTI_CONSUMO", "NUMERIC(15,2)", false},
        {"ARTI_IMPOTRO", "NUMERIC(15,2)", false}, {"ARTI_PESO", "NUMERIC(15,4)", false},
        {"ARTI_ANCHO", "NUMERIC(15,4)", false},   {"ARTI_ALTO", "NUMERIC(15,4)", false},
        {"ARTI_LARGO", "NUMERIC(15,4)", false},   {"ARTI_OBS", "BLOB SUB_TYPE 0", false},
        {"ARTI_FOTO", "BLOB SUB_TYPE 0", false},  {"ARTI_MAX", "NUMERIC(15,4)", false},
        {"ARTI_MIN", "NUMERIC(15,4)", false},     {"ARTI_DIAS", "INTEGER", false},
        {"ESAR_COD", "CHAR(1)", false},           {"ARTI_USUARIO", "VARCHAR(10)", false},
        {"TAIV_COD", "INTEGER", true},            {"ARTI_CLASE", "CHAR(1)", false},
        {"ARTI_DIANALIS", "INTEGER", false},      {"ARTI_DESCORTA", "VARCHAR(30)", false},
        {"ARTI_PRODCANT", "CHAR(1)", false},      {"ARTI_CICLO", "SMALLINT", false},
        {"ARTI_TIENDA", "CHAR(1)", false},        {"ARTI_ENSAMBLE", "CHAR(1)", false},
        {"ARTI_VALORBONO", "NUMERIC(15,2)", false}, {"ARTI_MERMA", "NUMERIC(15,4)", false},
        {"ARTI_SOBRANTE", "VARCHAR(15)", false},  {"ARTI_PORCSOBR", "NUMERIC(15,4)", false},
        {"ARTI_REUSOB", "CHAR(1)", false},        {"ARTI_ESPECIE", "INTEGER", false},
        {"ARTI_DEC2799", "CHAR(1)", false},       {"ARTI_SOBTOT", "CHAR(1)", false},
        {"ARTI_PORCARAN", "NUMERIC(15,4)", false}, {"ARTI_MERMAENT", "CHAR(1)", false},
        {"ARTI_MERMAPOR", "NUMERIC(15,4)", false}, {"ARTI_TERCERO", "CHAR(1)", false},
        {"ARTI_INVIMA", "VARCHAR(20)", false},    {"ARTI_INALC", "NUMERIC(15,4)", false},
        {"ARTI_DTOMAX", "NUMERIC(15,4)", false},  {"ARTI_CUM", "VARCHAR(15)", false},
    };
    return columns;
}

QString companyPath(const QString &serverFolder, const QString &company)
{
    // For example, ("/srv", "01") gives "/srv/datos/01/contavo.fdb".
    return serverFolder + QStringLiteral("/datos/") + company + QStringLiteral("/contavo.fdb");
}

QString articleCode(int number)
{
    // Padded with zeros to at least four digits: 7 gives "A0007", and 12345 gives "A12345".
    return QStringLiteral("A%1").arg(number, 4, 10, QLatin1Char('0'));
}

QString articleDescription(int number)
{
    const int n = int(std::size(descriptions));
    // Numbers start at 1: article 1 takes the first text, and article 9 takes the first text
    // again, giving "… 9".
    return QString::fromUtf8(descriptions[(number - 1) % n]) + QLatin1Char(' ') + QString::number(number);
}

bool articlePictured(int number, const CompanySetup &setup)
{
    // A value of 0 or less means no article has a picture. With 3, articles 3, 6, 9 … have one.
    return setup.picturedEvery > 0 && number % setup.picturedEvery == 0;
}

QByteArray articlePicture(int number)
{
    // The three-argument constructor keeps the NUL among the trailing bytes, so the picture data
    // is binary and is tied to its article by the code inside it.
    return QByteArray("\xFF\xD8\xFF\xE0 picture of ") + articleCode(number).toLatin1() + QByteArray("\0\x01\x02", 3);
}

QString createCompany(const QString &serverFolder, const QString &company, const CompanySetup &setup)
{
    const QString path = companyPath(serverFolder, company);
    // The folders must exist before the database file can be created in them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    fb::AttachOptions o;
    o.database = path;
    o.user = QStringLiteral("SYSDBA");
    o.charset = QStringLiteral("WIN1252");
    fb::CreateOptions c;
    // Uses 16 KiB pages and forced writes, and takes the default character set for text columns
    // from setup.
    c.pageSize = 16384;
    c.forcedWrites = true;
    c.defaultCharset = setup.charset;
    auto attachment = fb::Attachment::create(o, c);

    QStringList defs;
    for (const ArticleColumn &col : articleColumns())
        defs << QStringLiteral("%1 %2%3").arg(QLatin1String(col.name), QLatin1String(col.sqlType),
                                              col.required ? QStringLiteral(" NOT NULL") : QString());
    // ARTI_COD is the primary key of ARTICULO, and ARTI_COD with FTAR_ITEM is the key of
    // FOTOS_ARTICULO.
    const QStringList ddl = {
        QStringLiteral("CREATE TABLE ARTICULO (%1, CONSTRAINT PK_ARTICULO PRIMARY KEY (ARTI_COD))")
            .arg(defs.join(QStringLiteral(", "))),
        QStringLiteral("CREATE TABLE FOTOS_ARTICULO (ARTI_COD VARCHAR(15) NOT NULL, FTAR_ITEM INTEGER NOT NULL, "
                       "FTAR_IMAGEN BLOB SUB_TYPE 0, FTAR_NOMBRE VARCHAR(60), "
                       "CONSTRAINT PK_FOTOS_ARTICULO PRIMARY KEY (ARTI_COD, FTAR_ITEM))"),
        QStringLiteral("CREATE TABLE CONFIGURACION (CONF_MODULO VARCHAR(20) NOT NULL, CONF_CATEGORIA VARCHAR(20) "
                       "NOT NULL, CONF_PROPIEDAD VARCHAR(100) NOT NULL, CONF_VALOR VARCHAR(100))"),
    };
    // Any login of the server may use the company, as the suite's users do.
    const QStringList grants = {
        QStringLiteral("GRANT ALL ON ARTICULO TO PUBLIC"),
        QStringLiteral("GRANT ALL ON FOTOS_ARTICULO TO PUBLIC"),
        QStringLiteral("GRANT ALL ON CONFIGURACION TO PUBLIC"),
    };
    {
        // The table definitions are committed before the grants, which run in their own
        // transaction and refer to those tables.
        fb::Transaction t(*attachment, fb::TransactionOptions{});
        for (const QString &s : ddl)
            attachment->executeImmediate(t, s);
        t.commit();
    }
    {
        fb::Transaction t(*attachment, fb::TransactionOptions{});
        for (const QString &s : grants)
            attachment->executeImmediate(t, s);
        t.commit();
    }

    fb::Transaction t(*attachment, fb::TransactionOptions{});
    // Fixed values fill the remaining NOT NULL columns. The placeholders take, in order, the code,
    // description, date, price, weight, cycle and picture.
    fb::Statement insert(*attachment, t,
                         QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_DESVAR, ARTI_TIPO, "
                                        "ARTI_EXIST, ARTI_UNIDAD, TAIV_COD, ARTI_FECHA, ARTI_PRECIO, ARTI_PESO, "
                                        "ARTI_CICLO, ARTI_FOTO) VALUES (?, ?, 'N', 'P', 'S', 'UND', 1, ?, ?, ?, ?, ?)"));
    // One message is bound again for each row.
    fb::InputMessage message;
    for (int i = 1; i <= setup.articles; ++i) {
        // Article 8, for example, gets price 10.0, weight 1.0 and cycle 1. The date offset wraps
        // at 365, so article 365 gets the start day itself. An empty QVariant makes the picture
        // NULL.
        const std::vector<QVariant> values = {
            articleCode(i),
            articleDescription(i),
            QDate(2021, 1, 1).addDays(i % 365),
            i * 1.25,
            i / 8.0,
            i % 7,
            articlePictured(i, setup) ? QVariant(articlePicture(i)) : QVariant(),
        };
        message.bind(insert.input(), values, *attachment, t);
        insert.execute(t, message.metadata(), message.buffer(), nullptr);
    }
    // All the rows are committed together at the end.
    t.commit();
    attachment->detach();
    return path;
}

void runSql(const QString &database, const QStringList &statements)
{
    auto attachment = attach(database);
    fb::Transaction t(*attachment, fb::TransactionOptions{});
    // All the statements run in one transaction that is committed once at the end.
    for (const QString &s : statements)
        attachment->executeImmediate(t, s);
    t.commit();
    attachment->detach();
}

DataPacket selectAll(const QString &database, const QString &sql)
{
    auto attachment = attach(database);
    DataPacket packet;
    {
        fb::Transaction t(*attachment, fb::TransactionOptions{});
        fb::Statement statement(*attachment, t, sql);
        // Each column's description comes from the statement's output metadata, in select order.
        const auto &fields = statement.output().fields();
        for (const fb::Field &f : fields)
            packet.columns.push_back(fb::columnOf(f));
        // One buffer of the output message's length is filled by each fetch and decoded before the
        // next fetch overwrites it.
        QByteArray buffer(qsizetype(statement.output().messageLength()), '\0');
        auto *row = reinterpret_cast<unsigned char *>(buffer.data());
        auto cursor = statement.openCursor(t, nullptr, nullptr);
        while (cursor->fetchNext(row)) {
            Row values;
            for (const fb::Field &f : fields)
                values.push_back(fb::readValue(f, row, *attachment, t));
            packet.rows.push_back(std::move(values));
        }
        // The cursor is closed before the commit, and the transaction block ends before the
        // detach.
        cursor->close();
        t.commit();
    }
    attachment->detach();
    return packet;
}

std::vector<StoredPicture> readPictures(const QString &database)
{
    const DataPacket p = selectAll(
        database, QStringLiteral("SELECT ARTI_COD, FTAR_ITEM, FTAR_IMAGEN FROM FOTOS_ARTICULO ORDER BY ARTI_COD, FTAR_ITEM"));
    std::vector<StoredPicture> pictures;
    for (const Row &r : p.rows)
        pictures.push_back({r[0].toString(), r[1].toInt(), r[2].toByteArray(), !r[2].isValid()});
    return pictures;
}

} // namespace testsupport
