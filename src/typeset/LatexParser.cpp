/*
 * Entry points for reading LaTeX. One outer pair of maths delimiters is stripped, the rest goes to
 * latex::Reader, and the reader's Failure exception becomes a LatexError carrying its offset. The
 * UTF-8 entry checks the bytes itself before decoding, so that an encoding error is reported at a
 * byte offset rather than a UTF-16 one.
 */
#include "typeset/LatexParser.h"

#include "typeset/LatexReading.h"

namespace pellwick {

namespace {

// Strips one pair of math delimiters around the whole formula; returns the offset of the
// content.
qsizetype stripMathDelimiters(QStringView& text) {
    const QStringView trimmed = text.trimmed();
    // The order matters: "$$" is tried before "$", so "$$x$$" loses both doubled signs instead of
    // leaving "$x$".
    static constexpr QStringView pairs[][2] = {
        {u"$$", u"$$"}, {u"\\[", u"\\]"}, {u"\\(", u"\\)"}, {u"$", u"$"}};
    for (const auto& pair : pairs) {
        // The length check keeps a lone "$" from being taken as both opener and closer.
        if (trimmed.size() >= pair[0].size() + pair[1].size() && trimmed.startsWith(pair[0]) &&
            trimmed.endsWith(pair[1])) {
            // The offset is the leading whitespace plus the opener: for "  $x$" it is 2 + 1 = 3.
            const qsizetype offset = (trimmed.data() - text.data()) + pair[0].size();
            text = trimmed.mid(pair[0].size(), trimmed.size() - pair[0].size() - pair[1].size());
            return offset;
        }
    }
    return 0;
}

// The offset of the first byte that is not part of valid UTF-8, or -1.
qsizetype invalidUtf8Offset(QByteArrayView bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length;
        char32_t code;
        // 0xC0 and 0xC1 can only begin overlong forms, 0xF5 and above would pass U+10FFFF, and
        // 0x80–0xBF are continuation bytes, so all of them fail as lead bytes.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            code = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            code = b & 0x07;
        } else {
            return i;
        }
        // A sequence cut short by the end of the input is reported at its lead byte.
        if (i + length > size)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        // Overlong forms are rejected (E0 80 80 decodes to 0, below 0x800), and so are surrogates
        // and code points past U+10FFFF.
        const char32_t minimum = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

} // namespace

std::optional<MathList> LatexParser::parse(QStringView latex, LatexError* error) {
    QStringView text = latex;
    const qsizetype base = stripMathDelimiters(text);
    try {
        // The reader is given the content's offset within `latex` along with the content.
        return latex::Reader(text, base).readAll();
    } catch (const latex::Failure& failure) {
        if (error)
            *error = LatexError{failure.message, failure.offset};
        return std::nullopt;
    }
}

std::optional<MathList> LatexParser::parseUtf8(QByteArrayView latex, LatexError* error) {
    if (const qsizetype offset = invalidUtf8Offset(latex); offset >= 0) {
        if (error)
            *error = LatexError{QStringLiteral("Invalid UTF-8"), offset};
        return std::nullopt;
    }
    return parse(QString::fromUtf8(latex), error);
}

} // namespace pellwick
