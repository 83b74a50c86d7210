#pragma once
// A printed PDF as pdftotext reads it back (layout kept), one text per page.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

inline QStringList pdfPages(const QString &pdf)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Each text found after the one before it.
inline void expectInOrder(const QString &page, const QStringList &texts)
{
    qsizetype at = 0;
    for (const QString &text : texts) {
        const qsizetype found = page.indexOf(text, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << text.toStdString() << "\n" << page.toStdString();
        if (found >= 0)
            at = found + text.size();
    }
}
