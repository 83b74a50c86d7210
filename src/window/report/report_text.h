#pragma once
// The texts printed before and after the grid: paragraphs of runs, each run with its own font.
#include <QString>
#include <utility>
#include <vector>

struct ReportRun {
    QString text;
    QString fontName;  // as stored; the report draws every text in its print font
    qreal pointSize = 8;
    bool bold = false;
};

struct ReportParagraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    std::vector<ReportRun> runs;
};

using ReportText = std::vector<ReportParagraph>;
using Substitutions = std::vector<std::pair<QString, QString>>;

// Paragraphs joined by a line feed.
QString plainText(const ReportText &text);

// Every occurrence of each key, letters compared without case, replaced by its value, which
// keeps the format of the run that held the key.
ReportText substituted(ReportText text, const Substitutions &substitutions);
