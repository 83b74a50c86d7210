#include "platform/registry_file.h"

#include "platform/ansi.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <utility>

namespace {

const QString kHeader5 = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kHeader4 = QStringLiteral("REGEDIT4");

const QStringList kRoots = {QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_CURRENT_USER"),
                            QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKEY_USERS"),
                            QStringLiteral("HKEY_CURRENT_CONFIG")};

// Reads a quoted string at `pos` (on its opening quote); only \\ and \" are escapes.
std::optional<QString> quoted(const QString &line, qsizetype &pos)
{
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
        if (c == QLatin1Char('\\')) {
            if (++pos >= line.size())
                return std::nullopt;
            const QChar e = line.at(pos);
            if (e != QLatin1Char('\\') && e != QLatin1Char('"'))
                return std::nullopt;
            out += e;
        } else {
            out += c;
        }
    }
    return std::nullopt; // no closing quote
}

std::optional<QByteArray> hexBytes(const QString &text)
{
    QByteArray out;
    const QString compact = QString(text).remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (compact.isEmpty())
        return out;
    for (const QString &part : compact.split(QLatin1Char(','))) {
        bool ok = false;
        const uint b = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2 || b > 0xFF)
            return std::nullopt;
        out.append(char(b));
    }
    return out;
}

// A value line split into its name (empty for the key's default value, "@") and the data after
// "=", both trimmed; nothing when the line is no value.
std::optional<std::pair<QString, QString>> splitValue(const QString &line)
{
    qsizetype pos = 0;
    QString name;
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else if (line.startsWith(QLatin1Char('"'))) {
        const auto n = quoted(line, pos);
        if (!n)
            return std::nullopt;
        name = *n;
    } else {
        return std::nullopt;
    }
    const QString rest = line.mid(pos).trimmed();
    if (!rest.startsWith(QLatin1Char('=')))
        return std::nullopt;
    return std::pair{name, rest.mid(1).trimmed()};
}

bool isHexValue(const QString &line)
{
    const auto value = splitValue(line);
    return value && value->second.startsWith(QLatin1String("hex"), Qt::CaseInsensitive);
}

} // namespace

QString RegistryFile::normalPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

std::optional<RegistryFile> RegistryFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

std::optional<RegistryFile> RegistryFile::parse(const QByteArray &bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        if (bytes.size() % 2 != 0)
            return std::nullopt;
        text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    } else {
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        const QByteArray firstLine = body.left(body.indexOf('\n')).trimmed();
        if (firstLine == kHeader4.toLatin1()) {
            text = ansi::decode(body);
        } else {
            // Stateless: a sequence cut off by the end of the file is an error too, not pending.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = utf8(body);
            if (utf8.hasError())
                return std::nullopt;
        }
    }
    RegistryFile file;
    if (!file.parseText(text))
        return std::nullopt;
    return file;
}

bool RegistryFile::parseText(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // The header is the first line that holds anything.
    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().isEmpty())
        ++i;
    if (i == lines.size())
        return false;
    const QString header = lines[i++].trimmed();
    if (header == kHeader5)
        wide_ = true;
    else if (header == kHeader4)
        wide_ = false;
    else
        return false;

    QString key; // lower-case path of the section being read; empty before the first one
    while (i < lines.size()) {
        QString line = lines[i++].trimmed();
        // A trailing backslash carries hex data on into the next line; anywhere else it is text.
        while (line.endsWith(QLatin1Char('\\')) && isHexValue(line) && i < lines.size()) {
            line.chop(1);
            line += lines[i++].trimmed();
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return false;
            const QString path = normalPath(line.mid(1, line.size() - 2));
            const QString root = path.section(QLatin1Char('\\'), 0, 0);
            if (!kRoots.contains(root, Qt::CaseInsensitive))
                return false; // a removal ("[-HKEY...") or no key at all
            key = path.toLower();
            // Every key on the way exists too.
            for (qsizetype at = key.indexOf(QLatin1Char('\\')); at >= 0; at = key.indexOf(QLatin1Char('\\'), at + 1))
                keys_[key.left(at)];
            keys_[key];
            continue;
        }
        if (key.isEmpty() || !parseValue(line, key))
            return false;
    }
    return true;
}

bool RegistryFile::parseValue(const QString &line, const QString &key)
{
    const auto split = splitValue(line);
    if (!split)
        return false;
    Value v;
    v.name = split->first;
    const QString &rest = split->second;

    if (rest.startsWith(QLatin1Char('"'))) {
        qsizetype at = 0;
        const auto text = quoted(rest, at);
        if (!text || !rest.mid(at).trimmed().isEmpty())
            return false;
        v.kind = Sz;
        v.text = *text;
        v.quoted = true;
    } else if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = rest.mid(6).trimmed();
        bool ok = false;
        const uint n = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8)
            return false;
        v.kind = Dword;
        for (int b = 0; b < 4; ++b)
            v.data.append(char((n >> (8 * b)) & 0xFF));
    } else if (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        const QString form = rest.left(colon).toLower();
        if (form == QLatin1String("hex")) {
            v.kind = Binary;
        } else if (form.startsWith(QLatin1String("hex(")) && form.endsWith(QLatin1Char(')'))) {
            bool ok = false;
            v.kind = int(form.mid(4, form.size() - 5).toUInt(&ok, 16));
            if (!ok)
                return false;
        } else {
            return false;
        }
        const auto bytes = hexBytes(rest.mid(colon + 1));
        if (!bytes)
            return false;
        v.data = *bytes;
    } else {
        return false; // a removal ("=-") or an unknown form
    }
    keys_[key][v.name.toLower()] = v;
    return true;
}

bool RegistryFile::hasKey(const QString &path) const
{
    return keys_.count(normalPath(path).toLower()) > 0;
}

const RegistryFile::Value *RegistryFile::value(const QString &keyPath, const QString &name) const
{
    const auto k = keys_.find(normalPath(keyPath).toLower());
    if (k == keys_.end())
        return nullptr;
    const auto v = k->second.find(name.toLower());
    return v == k->second.end() ? nullptr : &v->second;
}
