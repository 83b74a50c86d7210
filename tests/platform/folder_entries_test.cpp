#include "platform/folder_entries.h"

#include <gtest/gtest.h>

TEST(FolderEntries, ANameIsUtf8WhenItCanBeElseWindows1252)
{
    struct Case {
        QByteArray raw;
        QString text; // null: no text
    } cases[] = {
        {"A0001.jpg", "A0001.jpg"},
        {"\xC3\x91" "01.jpg", QStringLiteral("Ñ01.jpg")},                 // UTF-8
        {"\xD1" "01.jpg", QStringLiteral("Ñ01.jpg")},                     // Windows-1252
        {"\x80\xE1" ".jpg", QStringLiteral("€á.jpg")},                    // Windows-1252's own high range
        {"\xEF\xBB\xBF" "A1.jpg", QStringLiteral("\uFEFF") + "A1.jpg"}, // a byte-order mark stays
        {"\x81" "01.jpg", QStringLiteral("\u0081") + "01.jpg"},          // undefined there: its own code point
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw.toHex().toStdString());
        const QString text = nameText(c.raw);
        EXPECT_EQ(text.isNull(), c.text.isNull());
        EXPECT_EQ(text.toStdString(), c.text.toStdString());
    }
}
