/*
 * Turns a reader's problem record into one line of user text, an optional place followed by the
 * reason. readProblemText chooses the place, and reasonText picks the entry of the text table and
 * fills in the field, number or size that goes with it. Pixel counts pass through megapixelText on
 * the way.
 */
#include "model/read_problem_text.h"

#include "texts/texts.h"

namespace {

QString reasonText(const ReadProblem &p)
{
    // There is no default label, so a compiler that checks enum switches can point out a reason
    // without a text. A value outside the list falls through to the empty string below.
    switch (p.reason) {
    case ReadReason::None: return QString();
    case ReadReason::NotUtf8: return tx(Txt::problem_not_utf8);
    case ReadReason::TreeDepthNotNumber: return tx(Txt::problem_tree_depth).arg(p.field);
    case ReadReason::TreeNoParent: return tx(Txt::problem_tree_parent).arg(p.number);
    case ReadReason::TreeTooDeep: return tx(Txt::problem_tree_too_deep).arg(p.number);
    case ReadReason::TreeIconNotNumber: return tx(Txt::problem_tree_icon).arg(p.field);
    case ReadReason::RtfNoHeader: return tx(Txt::problem_rtf_header);
    case ReadReason::RtfTextBeforeHeader: return tx(Txt::problem_rtf_text_before_header);
    case ReadReason::RtfOpenGroupAtEnd: return tx(Txt::problem_rtf_open_group);
    case ReadReason::RtfBinaryPastEnd: return tx(Txt::problem_rtf_binary);
    case ReadReason::RtfFontTableOpen: return tx(Txt::problem_rtf_font_table);
    case ReadReason::RtfFontOutsideTable: return tx(Txt::problem_rtf_font_outside);
    case ReadReason::DescriptorLengthTruncated: return tx(Txt::problem_descriptor_cut);
    case ReadReason::DescriptorLengthTooLong: return tx(Txt::problem_descriptor_length).arg(p.number);
    case ReadReason::BmpHeaderTruncated: return tx(Txt::problem_bmp_header_cut);
    case ReadReason::NotBmp: return tx(Txt::problem_not_bmp);
    case ReadReason::BmpHeaderUnsupported: return tx(Txt::problem_bmp_header);
    case ReadReason::BmpBadSize: return tx(Txt::problem_bmp_size);
    case ReadReason::BmpBitCountUnsupported: return tx(Txt::problem_bmp_bits);
    case ReadReason::BmpCompressionUnsupported: return tx(Txt::problem_bmp_compression);
    case ReadReason::BmpPixelsTruncated: return tx(Txt::problem_bmp_pixels_cut);
    case ReadReason::BmpNoMemory: return tx(Txt::problem_bmp_memory);
    case ReadReason::PictureTooLarge:
        // For the two size reasons p.number is a pixel count, so it is shown in millions and not
        // as it stands.
        return tx(Txt::problem_picture_too_large)
            .arg(QString::number(p.size.width()), QString::number(p.size.height()), megapixelText(p.number));
    case ReadReason::PicturesTooLarge: return tx(Txt::problem_pictures_too_large).arg(megapixelText(p.number));
    }
    return QString();
}

} // namespace

QString readProblemText(const ReadProblem &problem)
{
    if (!problem.isSet())
        return QString();
    QString place;
    // A line number wins over a picture number, and zero in both means that no place is known: the
    // reason then stands alone.
    if (problem.line > 0)
        place = tx(Txt::problem_at_line).arg(problem.line);
    else if (problem.picture > 0)
        place = tx(Txt::problem_at_picture).arg(QString::number(problem.picture), QString::number(problem.byte));
    return place + reasonText(problem);
}

QString megapixelText(qint64 pixels)
{
    // Four significant digits without trailing zeros: 40000000 gives "40" and 268435456 gives
    // "268.4". From about ten thousand million pixels on, 'g' changes to exponent form, as in
    // "1e+04".
    return QString::number(double(pixels) / 1e6, 'g', 4);
}
