/*
 * Flattens a report text to plain lines and replaces substitution keys run by run, leaving
 * alignment and run formats untouched.
 */
#include "window/report/report_text.h"

#include <QStringList>

QString plainText(const ReportText &text)
{
    QStringList paragraphs;
    for (const ReportParagraph &paragraph : text) {
        QString line;
        for (const ReportRun &run : paragraph.runs)
            line += run.text;
        paragraphs << line;
    }
    return paragraphs.join(u'\n');
}

ReportText substituted(ReportText text, const Substitutions &substitutions)
{
    for (ReportParagraph &paragraph : text) {
        for (ReportRun &run : paragraph.runs) {
            for (const auto &[key, value] : substitutions) {
                // An empty key is skipped; a key split across two runs is never found, and a later
                // key may match text an earlier value put in.
                if (!key.isEmpty())
                    run.text.replace(key, value, Qt::CaseInsensitive);
            }
        }
    }
    return text;
}
