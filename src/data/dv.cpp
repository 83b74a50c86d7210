// Tfdm::dv: the check digit of a tax identification number.
#include "data/dm.h"

#include "platform/errors.h"

#include <array>

namespace {
// From the last digit leftwards.
constexpr std::array<int, 15> weights = {3, 7, 13, 17, 19, 23, 29, 37, 41, 43, 47, 53, 59, 67, 71};
} // namespace

int Tfdm::dv(const QString &numero) const
{
    const auto n = numero.size();
    // There is no weight for a 16th digit; weighting it with anything would give a wrong digit.
    if (n > qsizetype(weights.size()))
        throw EConvertError(QStringLiteral("'%1' tiene más de 15 dígitos").arg(numero));
    int sum = 0;
    for (qsizetype i = n - 1; i >= 0; --i) {
        const QChar c = numero.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(c));
        sum += (c.unicode() - '0') * weights[size_t(n - 1 - i)];
    }
    const int r = sum % 11;
    return r <= 1 ? r : 11 - r;
}
