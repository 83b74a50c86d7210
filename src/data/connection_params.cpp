#include "data/connection_params.h"

namespace {
// The name of a line is its text before the first '='; a line without one has none.
bool hasName(const QString &line, const QString &name)
{
    const auto eq = line.indexOf(QLatin1Char('='));
    return eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0;
}
} // namespace

QString ConnectionParams::value(const QString &name) const
{
    for (const QString &line : lines_)
        if (hasName(line, name))
            return line.mid(line.indexOf(QLatin1Char('=')) + 1);
    return {};
}

void ConnectionParams::setValue(const QString &name, const QString &value)
{
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (!hasName(lines_[i], name))
            continue;
        if (value.isEmpty())
            lines_.removeAt(i);
        else
            lines_[i] = name + QLatin1Char('=') + value;
        return;
    }
    if (!value.isEmpty())
        lines_.append(name + QLatin1Char('=') + value);
}
