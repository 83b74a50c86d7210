/*
 * Table-driven check of toPositional. It turns each :NAME into ? and returns the names in order,
 * keeping their letter case and any repeats. Colons inside single or double quotes, inside line or
 * block comments, after an unclosed quote, or with no name after them are left in place.
 */
#include "data/sql_text.h"

#include <gtest/gtest.h>

TEST(SqlText, NamedParametersBecomePositional)
{
    struct Case {
        QString sql, text;
        QStringList names;
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM ARTICULO WHERE ARTI_COD = :COD", "SELECT * FROM ARTICULO WHERE ARTI_COD = ?", {"COD"}},
        {"SELECT * FROM T WHERE A = :X OR B = :x", "SELECT * FROM T WHERE A = ? OR B = ?", {"X", "x"}},
        {"SELECT ':NO' FROM T WHERE A=:A1_$", "SELECT ':NO' FROM T WHERE A=?", {"A1_$"}},
        {"SELECT 'it''s :NO' FROM T", "SELECT 'it''s :NO' FROM T", {}},
        {"SELECT \":NO\" FROM T -- :NO\nWHERE /* :NO */ A = :YES", "SELECT \":NO\" FROM T -- :NO\nWHERE /* :NO */ A = ?",
         {"YES"}},
        {"SELECT CAST(A AS TIME) FROM T WHERE B = :B", "SELECT CAST(A AS TIME) FROM T WHERE B = ?", {"B"}},
        {"SELECT * FROM T WHERE A = ': ' AND B = :", "SELECT * FROM T WHERE A = ': ' AND B = :", {}},
        {"SELECT 'unclosed :X", "SELECT 'unclosed :X", {}},
    };
    for (const Case &c : cases) {
        const PositionalSql p = toPositional(c.sql);
        EXPECT_EQ(p.text, c.text) << c.sql.toStdString();
        EXPECT_EQ(p.names, c.names) << c.sql.toStdString();
    }
}
