// Feeds arbitrary bytes to the LaTeX reader; whatever it reads must write out as LaTeX that
// reads back as the same list.
#include "typeset/LatexParser.h"
#include "typeset/LatexWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto list = pellwick::LatexParser::parseUtf8(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!list)
        return 0;
    const QString written = pellwick::LatexWriter::write(*list);
    pellwick::LatexError error;
    const auto again = pellwick::LatexParser::parse(written, &error);
    if (!again || !(*again == *list)) {
        std::fprintf(stderr, "written as %s, which %s\n", qPrintable(written),
                     again ? "reads back differently" : qPrintable(error.message));
        std::abort();
    }
    const pellwick::MathList copy = *list;
    if (!(copy == *list))
        std::abort();
    return 0;
}
