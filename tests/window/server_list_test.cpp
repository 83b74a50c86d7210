#include "window/server_list.h"

#include <gtest/gtest.h>

TEST(ServerList, EntriesOfTheFile)
{
    const QString line255(255, u'x');
    const QString line300 = QString(299, u'y') + u'z';
    struct Case {
        QByteArray bytes;
        QStringList entries;
    } cases[] = {
        {"ab\r\ncd\r\n", {"ab", "cd"}},
        {"ab\ncd\n", {"ab", "cd"}},
        {"ab\r\ncd", {"ab", "cd"}},                 // a last line without a line end counts
        {"ab", {"ab"}},
        {"ab\r\n\r\ncd\r\n", {"ab", "", "cd"}},     // empty lines stay
        {"\r\nab\r\n", {"", "ab"}},
        {"ab\rcd\r", {"ab", "cd"}},                 // a CR alone keeps the byte after it
        {"ab\n\rcd\r\n", {"ab", "", "cd"}},
        {"ab\r", {"ab"}},
        {QByteArray("a\0b\r\n", 5), {"a"}},         // a NUL ends the entry's text
        {QByteArray("a\0b\r\ncd", 7), {"a", "cd"}},
        {QByteArray("\0\r\n", 3), {""}},
        {"c:\\contavo\r\nc:\\contavo\r\n", {"c:\\contavo", "c:\\contavo"}}, // duplicates stay
        {"  srv1 \t\r\n", {"  srv1 \t"}},           // no trimming
        {"\\\\SERVIDOR\\Contavo\xF1\r\n", {QStringLiteral("\\\\SERVIDOR\\Contavoñ")}},
        {line255.toLatin1() + "\r\n", {line255}},
        {line300.toLatin1() + "\r\nb\r\n", {line300, "b"}}, // a long line is kept whole
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseServerList(c.bytes), c.entries) << c.bytes.toHex(' ').toStdString();
}

TEST(ServerList, ConnectionFile)
{
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"x\r\n", "x"},
        {"abc", "abc"},
        {"ab", "ab"},
        {"x\n", "x"},
        {"x\r", "x"},
        {"x\r\n\r\n", "x\r\n"},                  // only one line end is dropped
        {QByteArray("ab\0cdef", 7), "ab"},
        {QByteArray("ab\r\n\0cd", 7), "ab"},
        {"", ""},
        {"c:\\contavo\\datos\\a\xF1o.fdb\r\n", QStringLiteral("c:\\contavo\\datos\\año.fdb")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseConnectionFile(c.bytes), c.text) << c.bytes.toHex(' ').toStdString();
}
