#include "platform/ansi.h"

#include <gtest/gtest.h>

TEST(Ansi, RoundTripsTheSpanishLettersAndTheHighRange)
{
    const QString text = QStringLiteral("Código Descripción ñÑ áéíóú ü € “x” …");
    const QByteArray bytes = ansi::encode(text);
    EXPECT_EQ(bytes.size(), text.size()); // one byte per character
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xF3); // ó
    EXPECT_EQ(static_cast<unsigned char>(bytes[bytes.size() - 1]), 0x85); // …
    EXPECT_EQ(ansi::decode(bytes), text);
    EXPECT_TRUE(ansi::canEncode(text));
}

TEST(Ansi, CharactersOutsideTheCodePage)
{
    EXPECT_FALSE(ansi::canEncode(QStringLiteral("日本")));
    EXPECT_EQ(ansi::encode(QStringLiteral("a日b")), QByteArray("a?b"));
    EXPECT_TRUE(ansi::decode(QByteArray()).isEmpty());
}

TEST(Ansi, EveryByteComesBackUnchanged)
{
    // The five bytes Windows-1252 leaves undefined are the code points of the same number.
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\x81", QString(QChar(0x81))},
        {"\x8D", QString(QChar(0x8D))},
        {"\x8F", QString(QChar(0x8F))},
        {"\x90", QString(QChar(0x90))},
        {"\x9D", QString(QChar(0x9D))},
        {"x\x81y\x8D\x8F\x90\x9Dz", QStringLiteral("x\u0081y\u008D\u008F\u0090\u009Dz")},
        {"\x80\x9C\x9F", QStringLiteral("€œŸ")}, // their neighbours keep their letters
        // A UTF-8 text read byte for byte: Á, Í, Ï, Ð, Ý end in those bytes.
        {"\xC3\x81" "CIDO \xC3\x8D\xC3\x8F\xC3\x90\xC3\x9D", QStringLiteral("Ã\u0081CIDO Ã\u008DÃ\u008FÃ\u0090Ã\u009D")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        EXPECT_EQ(ansi::decode(c.bytes), c.text);
        EXPECT_EQ(ansi::encode(c.text), c.bytes);
        EXPECT_TRUE(ansi::canEncode(c.text));
    }

    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(ansi::encode(ansi::decode(all)), all);
    EXPECT_EQ(ansi::decode(all).size(), all.size());
    // Other C1 code points still have no byte.
    EXPECT_EQ(ansi::encode(QString(QChar(0x80)) + QChar(0x9F)), QByteArray("??"));
    EXPECT_FALSE(ansi::canEncode(QString(QChar(0x85))));
}
