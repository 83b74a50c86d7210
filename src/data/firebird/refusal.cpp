#include "data/firebird/refusal.h"

#include <firebird/Interface.h>

namespace fb {

std::optional<ERowRefused> refusal(const EDatabaseError &error)
{
    using Rule = ERowRefused::Rule;
    const std::vector<ServerError> &errors = error.serverErrors();
    // A parameter value that the column cannot take comes wrapped as "Dynamic SQL Error" with an SQL
    // error code; what is wrapped decides. A statement that does not fit the table is wrapped the
    // same way, with codes of its own.
    auto main = errors.begin();
    while (main != errors.end() && (main->code == isc_dsql_error || main->code == isc_sqlerr))
        ++main;
    if (main == errors.end())
        return std::nullopt;
    // The main code says what failed; the ones after it add detail (names, limits, where).
    const auto argument = [](auto at, qsizetype i) {
        return i < at->arguments.size() ? at->arguments[i] : QString();
    };
    switch (main->code) {
    case isc_unique_key_violation: // a primary or unique key: constraint, table
    case isc_no_dup:               // a unique index: index
        return ERowRefused(error, Rule::Key, argument(main, 0));
    case isc_foreign_key: // constraint, table
        return ERowRefused(error, Rule::Reference, argument(main, 0));
    case isc_check_constraint: // constraint, table
        return ERowRefused(error, Rule::Check, argument(main, 0));
    case isc_not_valid: // "TABLE"."COLUMN", value
    case isc_not_valid_for:
        return ERowRefused(error, Rule::Column, argument(main, 0).remove(QLatin1Char('"')));
    case isc_except: // its number, then its name and its text, each as an error of its own
    case isc_except2: {
        QStringList texts;
        for (auto next = main + 1; next != errors.end() && next->code == isc_random && texts.size() < 2; ++next)
            texts << argument(next, 0);
        texts.resize(2);
        return ERowRefused(error, Rule::Exception, texts[0], texts[1]);
    }
    case isc_arith_except:           // string truncation, numeric overflow
    case isc_convert_error:          // a text the column's kind cannot read
    case isc_transliteration_failed: // a character the column's character set lacks
    case isc_malformed_string:
        return ERowRefused(error, Rule::Value);
    default:
        return std::nullopt;
    }
}

} // namespace fb
