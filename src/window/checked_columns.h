#pragma once
// The preparations of the import's two queries whose result columns were found to fit the fields
// of their client datasets. Kept by the window across runs, so that the columns are checked once
// per prepared statement (a new connection prepares anew) rather than at every press of F2.
#include <QtGlobal>

struct CheckedColumns {
    quint64 articles = 0; // SqlDataSet::preparation of the article lookup
    quint64 pictures = 0; // and of the picture rows
};
