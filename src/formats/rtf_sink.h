#pragma once

#include "formats/rtf_char_format.h"
#include "formats/rtf_document.h"

#include <string_view>

// Receives what RtfParser reads: runs of text and the ends of paragraphs.
class RtfSink {
public:
    virtual ~RtfSink() = default;
    // A piece of one paragraph; consecutive pieces may share a format.
    virtual void text(std::u16string_view text, const RtfCharFormat &format) = 0;
    virtual void paragraphEnd(RtfDocument::Alignment alignment) = 0;
};
