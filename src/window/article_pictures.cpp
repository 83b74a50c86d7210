#include "window/article_pictures.h"

#include "data/provider.h"
#include "data/row_probe.h"
#include "platform/client_dataset.h"
#include "platform/errors.h"
#include "window/import_fields.h"

namespace {

// Hands a client dataset the columns of its provider's query and no row, so that opening it checks
// the binding of its fields without running the query.
class ColumnsOnly : public DataProvider {
public:
    explicit ColumnsOnly(SqlDataSet &dataSet, DataProvider &real) : dataSet_(dataSet), real_(real) {}
    ParamList getParams() override { return real_.getParams(); }
    DataPacket getRecords(const QString &, const ParamList &) override { return DataPacket{dataSet_.describe(), {}}; }

private:
    SqlDataSet &dataSet_;
    DataProvider &real_;
};

// The operator's short reason for a refused row: what refused it and the name the server gives.
QString reasonOf(const ERowRefused &refusal)
{
    // "What (kind name)", or "What" when the server names nothing.
    const auto named = [](const QString &what, const QString &kind, const QString &name) {
        if (name.isEmpty())
            return what;
        return QStringLiteral("%1 (%2%3)").arg(what, kind, name);
    };
    const QString &name = refusal.name();
    switch (refusal.rule()) {
    case ERowRefused::Rule::Key: return named(QStringLiteral("Imagen ya guardada"), QStringLiteral("clave "), name);
    case ERowRefused::Rule::Reference: return named(QStringLiteral("Referencia no cumplida"), {}, name);
    case ERowRefused::Rule::Check: return named(QStringLiteral("Condición no cumplida"), {}, name);
    case ERowRefused::Rule::Column: return named(QStringLiteral("Valor no válido"), QStringLiteral("columna "), name);
    case ERowRefused::Rule::Exception: {
        QStringList said = {name, refusal.note().simplified()};
        said.removeAll(QString());
        return named(QStringLiteral("Excepción de la base de datos"), {}, said.join(QStringLiteral(": ")));
    }
    case ERowRefused::Rule::Value: return QStringLiteral("Un valor no cabe en su columna");
    case ERowRefused::Rule::Count: break;
    }
    return QStringLiteral("La base de datos no guardó la fila");
}

SqlDataSet &dataSetOf(TDataSetProvider &provider)
{
    if (!provider.dataSet())
        throw EDatabaseError(QStringLiteral("%1: Missing DataSet property").arg(provider.objectName()));
    return *provider.dataSet();
}

// Close, fetch the parameters and open, as before a read, but binding the fields to the described columns.
void bindColumns(TClientDataSet &client, TDataSetProvider &provider)
{
    ColumnsOnly columns(dataSetOf(provider), provider);
    client.close();
    client.setProvider(&columns);
    try {
        client.fetchParams();
        client.open();
        client.close();
    } catch (...) {
        client.close();
        client.setProvider(&provider);
        throw;
    }
    client.setProvider(&provider);
}

// bindColumns, skipped when `checked` names the provider's current preparation; a check that
// passes records it there.
void bindColumnsOnce(TClientDataSet &client, TDataSetProvider &provider, quint64 *checked)
{
    const quint64 preparation = dataSetOf(provider).preparation();
    if (checked && *checked == preparation)
        return;
    bindColumns(client, provider);
    if (checked)
        *checked = preparation;
}

} // namespace

ArticlePictures::ArticlePictures(TClientDataSet &articles, TDataSetProvider &articleProvider,
                                 TClientDataSet &pictures, TDataSetProvider &pictureProvider, CheckedColumns *checked)
    : articles_(articles), articleProvider_(articleProvider), pictures_(pictures), pictureProvider_(pictureProvider),
      checked_(checked)
{
}

ArticlePictures::~ArticlePictures() = default;

bool ArticlePictures::articleExists(const QString &code)
{
    SqlDataSet &query = dataSetOf(articleProvider_);
    if (!lookup_) {
        declareArticleFields(articles_);
        bindColumnsOnce(articles_, articleProvider_, checked_ ? &checked_->articles : nullptr);
        lookup_ = std::make_unique<RowProbe>(query);
    }
    articles_.setParamAsText(QStringLiteral("COD"), code);
    for (const ParamDesc &p : articles_.params())
        query.setParam(p.name, p.value);
    return lookup_->hasAnyRow();
}

std::optional<QString> ArticlePictures::storePicture(const QString &code, BlobSource &image)
{
    if (!insertReady_) {
        declarePictureFields(pictures_);
        bindColumnsOnce(pictures_, pictureProvider_, checked_ ? &checked_->pictures : nullptr);
        insertReady_ = true;
    }
    static const QStringList columns = {QStringLiteral("ARTI_COD"), QStringLiteral("FTAR_ITEM"),
                                        QStringLiteral("FTAR_IMAGEN")};
    try {
        pictureProvider_.insertRow(columns, Row{code, 1, QVariant::fromValue(&image)});
        return std::nullopt;
    } catch (const ERowRefused &e) {
        return reasonOf(e);
    }
}
