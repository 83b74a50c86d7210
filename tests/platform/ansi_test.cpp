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
    EXPECT_EQ(ansi::decode(QByteArray("a\x81" "b")), QStringLiteral("a?b")); // undefined byte
    EXPECT_TRUE(ansi::decode(QByteArray()).isEmpty());
}
