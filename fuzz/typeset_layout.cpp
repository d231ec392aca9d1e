// Reads arbitrary bytes as LaTeX and lays out whatever reads: layout must never crash, loop or
// give non-finite sizes.
#include "typeset/LatexParser.h"
#include "typeset/Typesetter.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>

using namespace pellwick;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv); // the fonts list is found beside the program
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const MathFont font(MathFontFace::standard(), 20);
    if (!font.isValid())
        std::abort();
    auto list = LatexParser::parseUtf8(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!list)
        return 0;
    const auto root = Typesetter::layout(*list, font);
    if (!std::isfinite(root->width()) || !std::isfinite(root->ascent()) ||
        !std::isfinite(root->descent()))
        std::abort();
    return 0;
}
