/*
 * Turns a field's instruction into the link target it names and back: the text is cut into words,
 * the first must be HYPERLINK in either case, and the rest give an address and a bookmark.
 */
#include "formats/rtf_hyperlink.h"

#include <QStringList>

namespace {

QStringList tokens(const QString &instruction)
{
    QStringList list;
    qsizetype i = 0;
    const qsizetype n = instruction.size();
    while (i < n) {
        while (i < n && instruction[i].isSpace())
            ++i;
        if (i == n)
            break;
        QString token;
        if (instruction[i] == QLatin1Char('"')) {
            for (++i; i < n && instruction[i] != QLatin1Char('"'); ++i)
                token += instruction[i];
            // Steps past the closing quote; when that is missing, i ends at n + 1, which the outer
            // test still stops at.
            ++i;
            list << token;
        } else {
            while (i < n && !instruction[i].isSpace())
                token += instruction[i++];
            list << token;
        }
    }
    return list;
}

} // namespace

QString hyperlinkTarget(const QString &instruction)
{
    const QStringList t = tokens(instruction);
    if (t.isEmpty() || t.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString url;
    QString bookmark;
    for (qsizetype i = 1; i < t.size(); ++i) {
        const QString &token = t.at(i);
        if (token.startsWith(QLatin1Char('\\')) && token.size() == 2) {
            const QChar option = token.at(1).toLower();
            if (option == QLatin1Char('l') && i + 1 < t.size())
                bookmark = t.at(++i);
            else if ((option == QLatin1Char('o') || option == QLatin1Char('t')) && i + 1 < t.size())
                ++i;  // a tip or a target frame
        } else if (url.isEmpty()) {
            url = token;
        }
    }
    // An address a.htm with bookmark p2 gives a.htm#p2; a bookmark alone gives #p2.
    return bookmark.isEmpty() ? url : url + QLatin1Char('#') + bookmark;
}

QString hyperlinkInstruction(const QString &target)
{
    QString quoted = target;
    // A quote inside the target would end the quoted word early in tokens(). A "#name" part stays
    // in the address and reads back unchanged.
    quoted.remove(QLatin1Char('"'));
    return QStringLiteral("HYPERLINK \"%1\"").arg(quoted);
}
