#include "window/import_report.h"

#include <algorithm>

namespace {

constexpr qsizetype shownReasons = 5;
constexpr qsizetype reasonLength = 70; // characters
constexpr qsizetype lineLength = 150;  // a reason and its codes: two or three lines of the box
constexpr qsizetype failureLines = 6;

// The text cut to a length, the cut marked: at its end, or in its middle, where a path's folders are.
QString cut(const QString &text, qsizetype length)
{
    return text.size() <= length ? text : text.left(length - 1).trimmed() + QChar(0x2026);
}
QString cutMiddle(const QString &text, qsizetype length)
{
    const qsizetype head = (length - 1) / 2;
    return text.size() <= length ? text : text.left(head) + QChar(0x2026) + text.right(length - 1 - head);
}

// "Otras razones: 1 imágenes más" or "y 1 más" would take the room they save: the last is shown instead.
qsizetype shown(qsizetype total, qsizetype limit)
{
    return total > limit + 1 ? limit : total;
}

struct Group {
    QString reason;
    QStringList codes; // in the order of the search
};

// A reason and as many of its codes as fit the line.
QString reasonLine(const QString &reason, const QStringList &codes)
{
    QString line = reason + QStringLiteral(": ") + codes.first();
    qsizetype listed = 1;
    for (; listed < codes.size(); ++listed) {
        const bool last = listed + 1 == codes.size();
        if (!last && line.size() + 2 + codes[listed].size() > lineLength)
            break;
        line += QStringLiteral(", ") + codes[listed];
    }
    if (listed < codes.size())
        line += QStringLiteral(" y %1 más").arg(codes.size() - listed);
    return line;
}

QString refusals(const std::vector<RefusedPicture> &refused)
{
    std::vector<Group> groups;
    for (const RefusedPicture &r : refused) {
        const QString reason = cut(r.reason.simplified(), reasonLength);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group &g) { return g.reason == reason; });
        if (group == groups.end())
            group = groups.insert(groups.end(), Group{reason, {}});
        group->codes << (r.code.isEmpty() ? QStringLiteral("\"\"") : r.code);
    }
    // The reason of the most pictures first.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group &a, const Group &b) { return a.codes.size() > b.codes.size(); });

    // The heading holds for every line under it: the database's, unless the program refused some.
    const bool byDatabase = std::all_of(refused.begin(), refused.end(), [](const RefusedPicture &r) { return r.byDatabase; });
    QStringList lines;
    if (byDatabase)
        lines << (refused.size() == 1 ? QStringLiteral("La base de datos rechazó una imagen:")
                                      : QStringLiteral("La base de datos rechazó %1 imágenes:").arg(refused.size()));
    else
        lines << (refused.size() == 1 ? QStringLiteral("No se guardó una imagen:")
                                      : QStringLiteral("No se guardaron %1 imágenes:").arg(refused.size()));
    const qsizetype reasons = shown(qsizetype(groups.size()), shownReasons);
    for (qsizetype i = 0; i < reasons; ++i)
        lines << reasonLine(groups[size_t(i)].reason, groups[size_t(i)].codes);
    qsizetype rest = 0;
    for (size_t i = size_t(reasons); i < groups.size(); ++i)
        rest += groups[i].codes.size();
    if (rest > 0)
        lines << QStringLiteral("Otras razones: %1 imágenes más").arg(rest);
    return lines.join(QLatin1Char('\n'));
}

// The error that ended the run, in as many short lines as a server's text has.
QString failureText(const QString &failure)
{
    QStringList lines = failure.split(QLatin1Char('\n'));
    if (lines.size() > failureLines) {
        lines.resize(failureLines);
        lines.last() = QChar(0x2026);
    }
    for (QString &line : lines)
        line = cutMiddle(line, lineLength);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString importReport(const FolderImportResult &result)
{
    QStringList parts;
    if (!result.failure.isEmpty())
        parts << failureText(result.failure);
    if (!result.refused.empty())
        parts << refusals(result.refused);
    return parts.join(QStringLiteral("\n\n"));
}
