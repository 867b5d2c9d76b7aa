/*
 * Turns a note into one English line: the wording for its kind, the detail where the wording has a
 * place for it, and the node's path in front when there is one.
 */
#include "exchange/exchange_note.h"

QString ExchangeNote::english(const QString &fileErrorWords) const
{
    QString what;
    switch (kind) {
    // Joined and returned here, apart from the other kinds: the file name or the error words could
    // hold "%1", which the common step below would take for a place to fill.
    case Kind::DataUnreadable:
        what = QStringLiteral("the data file ") + detail + QStringLiteral(" cannot be read: ")
               + (fileErrorWords.isEmpty() ? QStringLiteral("file error %1").arg(fileError) : fileErrorWords);
        return where.isEmpty() ? what : where + QStringLiteral(": ") + what;
    case Kind::DataMissing: what = QStringLiteral("the data file %1 is missing"); break;
    case Kind::DataDamaged: what = QStringLiteral("damaged data, kept what was read: %1"); break;
    case Kind::PictureUnreadable: what = QStringLiteral("a picture could not be read: %1"); break;
    case Kind::CaptionChanged: what = QStringLiteral("the caption \"%1\" held characters a tree file cannot carry"); break;
    case Kind::TableAsText: what = QStringLiteral("a table kept as plain text"); break;
    case Kind::CodeBoxAsText: what = QStringLiteral("a code box kept as plain text"); break;
    case Kind::LinkAsText: what = QStringLiteral("a link kept as its text, it led to %1"); break;
    case Kind::AnchorDropped: what = QStringLiteral("the anchor \"%1\" left out"); break;
    case Kind::FileDropped: what = QStringLiteral("the embedded file \"%1\" left out"); break;
    case Kind::FileSkipped: what = QStringLiteral("the file %1 left out: neither a note nor a linked picture"); break;
    case Kind::TooDeep: what = QStringLiteral("put at the deepest level the program opens"); break;
    case Kind::DeepNodesDropped: what = QStringLiteral("%1 nodes below the deepest level the program opens left out"); break;
    case Kind::NotUtf8: what = QStringLiteral("bytes that are not UTF-8 were read as U+FFFD"); break;
    }
    // Wordings such as the table's have no place for a detail, and arg() would print a warning for
    // them. The path goes in front only afterwards, so a "%1" in a caption stays as it is.
    if (what.contains(QLatin1String("%1")))
        what = what.arg(detail);
    return where.isEmpty() ? what : where + QStringLiteral(": ") + what;
}
