/*
 * Gives two client datasets their persistent fields from static tables. Each Declared row carries
 * a field's name, type, size and whether it is required. declare() adds the rows in table order,
 * with the name read as Latin-1. A dataset that already has any field is left untouched, so a
 * second call adds nothing, and fields are never merged into a partial list.
 */
#include "window/import_fields.h"

namespace {

// size is the character length for String and FixedChar rows. Every other type has 0 in these
// tables.
struct Declared {
    const char *name;
    FieldType type;
    int size;
    bool required;
};

// ARTICULO as the lookup expects it; the run reads only whether a row comes back.
const Declared articleFields[] = {
    {"ARTI_COD", FieldType::String, 15, true},        {"GRUP_COD", FieldType::String, 2, false},
    {"SUBG_COD", FieldType::String, 3, false},        {"MARC_COD", FieldType::String, 3, false},
    {"ARTI_DES", FieldType::String, 60, true},        {"ARTI_DESVAR", FieldType::FixedChar, 1, true},
    {"ARTI_TIPO", FieldType::FixedChar, 1, true},     {"ARTI_EXIST", FieldType::FixedChar, 1, true},
    {"ARTI_FECHA", FieldType::Date, 0, false},        {"ARTI_UNIDAD", FieldType::String, 8, true},
    {"ARTI_PRECIO", FieldType::FMTBcd, 0, false},     {"ARTI_CONSUMO", FieldType::FMTBcd, 0, false},
    {"ARTI_IMPOTRO", FieldType::FMTBcd, 0, false},    {"ARTI_PESO", FieldType::FMTBcd, 0, false},
    {"ARTI_ANCHO", FieldType::FMTBcd, 0, false},      {"ARTI_ALTO", FieldType::FMTBcd, 0, false},
    {"ARTI_LARGO", FieldType::FMTBcd, 0, false},      {"ARTI_OBS", FieldType::Blob, 0, false},
    {"ARTI_FOTO", FieldType::Blob, 0, false},         {"ARTI_MAX", FieldType::FMTBcd, 0, false},
    {"ARTI_MIN", FieldType::FMTBcd, 0, false},        {"ARTI_DIAS", FieldType::Integer, 0, false},
    {"ESAR_COD", FieldType::FixedChar, 1, false},     {"ARTI_USUARIO", FieldType::String, 10, false},
    {"TAIV_COD", FieldType::Integer, 0, true},        {"ARTI_CLASE", FieldType::FixedChar, 1, false},
    {"ARTI_DIANALIS", FieldType::Integer, 0, false},  {"ARTI_DESCORTA", FieldType::String, 30, false},
    {"ARTI_PRODCANT", FieldType::FixedChar, 1, false}, {"ARTI_CICLO", FieldType::Smallint, 0, false},
    {"ARTI_TIENDA", FieldType::FixedChar, 1, false},  {"ARTI_ENSAMBLE", FieldType::FixedChar, 1, false},
    {"ARTI_VALORBONO", FieldType::FMTBcd, 0, false},  {"ARTI_MERMA", FieldType::FMTBcd, 0, false},
    {"ARTI_SOBRANTE", FieldType::String, 15, false},  {"ARTI_PORCSOBR", FieldType::FMTBcd, 0, false},
    {"ARTI_REUSOB", FieldType::FixedChar, 1, false},  {"ARTI_ESPECIE", FieldType::Integer, 0, false},
    {"ARTI_DEC2799", FieldType::FixedChar, 1, false}, {"ARTI_SOBTOT", FieldType::FixedChar, 1, false},
    {"ARTI_PORCARAN", FieldType::FMTBcd, 0, false},   {"ARTI_MERMAENT", FieldType::FixedChar, 1, false},
    {"ARTI_MERMAPOR", FieldType::FMTBcd, 0, false},   {"ARTI_TERCERO", FieldType::FixedChar, 1, false},
    {"ARTI_INVIMA", FieldType::String, 20, false},    {"ARTI_INALC", FieldType::FMTBcd, 0, false},
    {"ARTI_DTOMAX", FieldType::FMTBcd, 0, false},     {"ARTI_CUM", FieldType::String, 15, false},
};

// ARTI_COD has the same String type and length of 15 as in articleFields, so one code binds to
// both the lookup and the picture rows.
const Declared pictureFields[] = {
    {"ARTI_COD", FieldType::String, 15, true},
    {"FTAR_ITEM", FieldType::Integer, 0, true},
    {"FTAR_IMAGEN", FieldType::Blob, 0, false},
    {"FTAR_NOMBRE", FieldType::String, 60, false},
};

// N is deduced from the array reference, so the loop covers the whole table without a separate
// count that could drift.
template <size_t N>
void declare(TClientDataSet &dataSet, const Declared (&declared)[N])
{
    // The check is all or nothing: a dataset with only some of the fields gets none of the missing
    // ones.
    if (!dataSet.fields().empty())
        return;
    for (const Declared &s : declared)
        dataSet.addField({QString::fromLatin1(s.name), s.type, s.size, s.required, {}});
}

} // namespace

// Must be called while the dataset is closed.
void declareArticleFields(TClientDataSet &articles)
{
    declare(articles, articleFields);
}

void declarePictureFields(TClientDataSet &pictures)
{
    declare(pictures, pictureFields);
}
