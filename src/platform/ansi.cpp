#include "platform/ansi.h"

#include <cerrno>
#include <iconv.h>

namespace {

bool isUndefinedByte(unsigned code)
{
    return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
}

// One converter per direction, opened once: the lists convert many short texts.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts in one go; returns false when a character has no place in the target.
    bool run(const char *in, size_t inLen, QByteArray &out, size_t unit)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(qsizetype(inLen * (unit == 1 ? 1 : 2) + 4));
        char *src = const_cast<char *>(in);
        char *dst = out.data();
        size_t left = inLen, room = size_t(out.size());
        bool clean = true;
        while (left > 0) {
            if (iconv(cd_, &src, &left, &dst, &room) != size_t(-1))
                break;
            if (errno == E2BIG) {
                const auto used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                room = size_t(out.size() - used);
                continue;
            }
            // EILSEQ. The five bytes Windows-1252 leaves undefined stand for the code points of
            // the same number, both ways, as the system's own conversion keeps them; anything
            // else the other side lacks becomes '?'.
            const size_t step = unit == 2 ? 1 : 2; // one byte, or one UTF-16 unit, of the source
            const unsigned code = unit == 2 ? unsigned(static_cast<unsigned char>(*src))
                                            : unsigned(static_cast<unsigned char>(src[0]))
                                                  | unsigned(static_cast<unsigned char>(src[1])) << 8;
            const bool kept = isUndefinedByte(code);
            if (!kept)
                clean = false;
            if (room < unit) {
                const auto used = dst - out.data();
                out.resize(out.size() * 2 + 4);
                dst = out.data() + used;
                room = size_t(out.size() - used);
            }
            *dst = kept ? char(code) : '?';
            if (unit == 2)
                dst[1] = 0;
            dst += unit;
            room -= unit;
            src += step;
            left -= step;
        }
        out.resize(dst - out.data());
        return clean;
    }

private:
    iconv_t cd_;
};

Converter &toUtf16() { thread_local Converter c("UTF-16LE", "WINDOWS-1252"); return c; }
Converter &fromUtf16() { thread_local Converter c("WINDOWS-1252", "UTF-16LE"); return c; }

} // namespace

namespace ansi {

QString decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    // ASCII needs no converter, and most texts are ASCII.
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes.data(), bytes.size());
    QByteArray out;
    toUtf16().run(bytes.data(), size_t(bytes.size()), out, 2);
    return QString(reinterpret_cast<const QChar *>(out.constData()), out.size() / 2);
}

static bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

static bool encodeInto(const QString &text, QByteArray &out)
{
    return fromUtf16().run(reinterpret_cast<const char *>(text.utf16()), size_t(text.size()) * 2, out, 1);
}

QByteArray encode(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Codes and names are mostly ASCII, which is the same in both; the import encodes two per file.
    if (isAscii(text))
        return text.toLatin1();
    QByteArray out;
    encodeInto(text, out);
    return out;
}

bool canEncode(const QString &text)
{
    if (isAscii(text))
        return true;
    QByteArray out;
    return encodeInto(text, out);
}

} // namespace ansi
