#include "window/server_list.h"

#include "platform/ansi.h"

QStringList parseServerList(const QByteArray &bytes)
{
    QStringList entries;
    QByteArray line;
    bool cut = false;     // a NUL ended this entry's text
    bool pending = false; // bytes since the last line end
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            entries << ansi::decode(line);
            line.clear();
            cut = pending = false;
            // CR LF is one line end; a CR alone ends the line by itself and keeps the next byte.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            continue;
        }
        pending = true;
        if (c == '\0')
            cut = true;
        else if (!cut)
            line += c;
    }
    if (pending)
        entries << ansi::decode(line);
    return entries;
}

QString parseConnectionFile(const QByteArray &bytes)
{
    QByteArray text = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return ansi::decode(text);
}
