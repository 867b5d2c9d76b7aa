/*
 * Words a ReadProblem in English in two steps: a switch turns the reason into a phrase, filling in
 * the number, field or size that goes with it, and english() puts the place in front. The place is
 * a line or a picture, the line being tested first, and a problem with neither is the bare phrase.
 * Nothing is checked against the reason, so whoever sets a problem has to fill in the fields its
 * phrase uses.
 */
#include "formats/read_problem.h"

namespace {

QString what(const ReadProblem &p)
{
    // There is no default label, so that a compiler which warns about unhandled enumerators can
    // point out a reason added without a phrase.
    switch (p.reason) {
    case ReadReason::None: return QString();
    case ReadReason::NotUtf8: return QStringLiteral("not valid UTF-8");
    case ReadReason::TreeDepthNotNumber: return QStringLiteral("the depth %1 is not a decimal number").arg(p.field);
    case ReadReason::TreeTooDeep: return QStringLiteral("deeper than %1 levels").arg(p.number);
    case ReadReason::TreeNoParent: return QStringLiteral("no node at depth %1 to hold this line").arg(p.number);
    case ReadReason::TreeIconNotNumber: return QStringLiteral("the icon index %1 is not a decimal number").arg(p.field);
    case ReadReason::RtfNoHeader: return QStringLiteral("no RTF header");
    case ReadReason::RtfTextBeforeHeader: return QStringLiteral("text before the RTF header");
    case ReadReason::RtfOpenGroupAtEnd: return QStringLiteral("the file ends inside an open group");
    case ReadReason::RtfBinaryPastEnd: return QStringLiteral("binary data runs past the end of the file");
    case ReadReason::RtfFontTableOpen: return QStringLiteral("the font table is not closed");
    case ReadReason::RtfFontOutsideTable: return QStringLiteral("a font is defined outside the font table");
    case ReadReason::DescriptorLengthTruncated: return QStringLiteral("truncated descriptor length");
    case ReadReason::DescriptorLengthTooLong: return QStringLiteral("descriptor length %1 does not fit the file").arg(p.number);
    case ReadReason::BmpHeaderTruncated: return QStringLiteral("truncated BMP header");
    case ReadReason::NotBmp: return QStringLiteral("no BMP picture");
    case ReadReason::BmpHeaderUnsupported: return QStringLiteral("unsupported BMP header");
    case ReadReason::BmpBadSize: return QStringLiteral("bad BMP size");
    case ReadReason::BmpBitCountUnsupported: return QStringLiteral("unsupported BMP bit count");
    case ReadReason::BmpCompressionUnsupported: return QStringLiteral("unsupported BMP compression");
    case ReadReason::BmpPixelsTruncated: return QStringLiteral("truncated BMP pixel data");
    case ReadReason::BmpNoMemory: return QStringLiteral("BMP picture too large");
    case ReadReason::PictureTooLarge:
        return QStringLiteral("the picture of %1 x %2 pixels is over the limit of %3 pixels")
            .arg(p.size.width()).arg(p.size.height()).arg(p.number);
    case ReadReason::PicturesTooLarge:
        return QStringLiteral("the pictures up to this one are over the limit of %1 pixels for a file").arg(p.number);
    }
    // Only a value outside the enumeration gets here.
    return QString();
}

} // namespace

QString ReadProblem::english() const
{
    if (!isSet())
        return QString();
    // The phrase goes in last, here and for a picture: it can hold text of the file, and a %1 in
    // that text would be filled by any arg() that came after it.
    if (line > 0)
        return QStringLiteral("line %1: %2").arg(line).arg(what(*this));
    if (picture > 0)
        return QStringLiteral("picture %1 at byte %2: %3").arg(picture).arg(byte).arg(what(*this));
    return what(*this);
}
