/*
 * The SQL components keep their named parameters and create one SqlStatement over their connection
 * on first use. Each run asks the subclass for its text and hands it to the statement, which keeps
 * its preparation while the text is unchanged. The statement's parameter names are then paired
 * with the component's values by name. TSQLQuery rebuilds its parameter list from its text, while
 * TSQLTable and TSQLStoredProc build their text from a name. Each data set registers with its
 * connection so that closing the connection can close it, and it forgets the connection once that
 * is destroyed.
 */
#include "data/sql_dataset.h"

#include "data/sql_connection.h"
#include "data/sql_statement.h"
#include "platform/errors.h"

struct SqlDataSet::Prepared {
    explicit Prepared(TSQLConnection *connection) : statement(connection) {}
    SqlStatement statement;
};

namespace {
// A linear search that ignores case and returns the first match, or null when there is none.
ParamDesc *findParam(ParamList &params, const QString &name)
{
    for (ParamDesc &p : params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}
} // namespace

SqlDataSet::SqlDataSet(const QString &name, TSQLConnection *connection, QObject *parent)
    : QObject(parent), connection_(connection)
{
    setObjectName(name);
    connection_->registerDataSet(this);
    // The data module may destroy the connection before its other components.
    connect(connection_, &QObject::destroyed, this, [this] { connection_ = nullptr; });
}

SqlDataSet::~SqlDataSet()
{
    // The pointer is null once the connection's destroyed handler has run, and then there is
    // nothing to unregister from.
    if (connection_)
        connection_->unregisterDataSet(this);
}

void SqlDataSet::setParam(const QString &name, const QVariant &value)
{
    ParamDesc *p = findParam(params_, name);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    p->value = value;
}

SqlStatement &SqlDataSet::statement()
{
    if (!connection_)
        throw EDatabaseError(QStringLiteral("%1: no connection").arg(objectName()));
    if (!prepared_)
        prepared_ = std::make_unique<Prepared>(connection_);
    // The text is set on every call: an unchanged text keeps the preparation, a changed one drops
    // it.
    prepared_->statement.setText(statementText());
    return prepared_->statement;
}

std::vector<QVariant> SqlDataSet::parameterValues()
{
    std::vector<QVariant> values;
    // This runs only after statement(), so prepared_ exists. There is one value per "?", in order,
    // so a name used twice in the text, as in ":id OR x = :id", supplies its value twice. A name
    // with no parameter raises.
    for (const QString &name : prepared_->statement.parameterNames()) {
        ParamDesc *p = findParam(params_, name);
        if (!p)
            throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(name));
        values.push_back(p->value);
    }
    return values;
}

DataPacket SqlDataSet::openAll()
{
    SqlStatement &s = statement();
    DataPacket packet = s.fetchAll(parameterValues());
    // The flag is set only after the fetch succeeds, so a thrown error leaves the data set
    // inactive.
    active_ = true;
    return packet;
}

void SqlDataSet::close()
{
    // Only the flag is cleared; the prepared statement stays for the next run.
    active_ = false;
}

std::vector<ColumnDesc> SqlDataSet::describe()
{
    return statement().describe();
}

quint64 SqlDataSet::preparation()
{
    return statement().preparation();
}

bool SqlDataSet::hasAnyRow(fb::Transaction *series)
{
    SqlStatement &s = statement();
    // A null series makes the statement use a transaction of its own.
    return s.hasAnyRow(parameterValues(), series);
}

QString SqlDataSet::updateTableName()
{
    return statement().relationName();
}

void TSQLQuery::setSQL(const QString &text)
{
    if (active_)
        close();
    sql_ = text;
    // The parameter list follows the text: one entry per name, values of names kept.
    ParamList next;
    // Example: the text ":a, :b, :a" yields the parameters a and b. Parameter a keeps its earlier
    // entry if it had one, and any new name starts as a String with no value.
    for (const QString &name : toPositional(text).names) {
        if (findParam(next, name))
            continue;
        const ParamDesc *old = findParam(params_, name);
        next.push_back(old ? *old : ParamDesc{name, FieldType::String, {}});
    }
    params_ = std::move(next);
}

QString TSQLTable::statementText() const
{
    // The table name is appended exactly as it stands, without quotes.
    return QStringLiteral("SELECT * FROM ") + table_;
}

QString TSQLStoredProc::statementText() const
{
    return QStringLiteral("EXECUTE PROCEDURE ") + proc_;
}
