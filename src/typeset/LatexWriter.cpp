/*
 * Writes a list as LaTeX: as display lines when writeDisplayLines accepts it, else as one list.
 */
#include "typeset/LatexWriter.h"

#include "typeset/LatexFamilies.h"

namespace pellwick {

QString LatexWriter::write(const MathList& list) {
    latex::Writer writer;
    if (!latex::writeDisplayLines(writer, list))
        writer.writeList(list, FontStyle::Default);
    return writer.out;
}

} // namespace pellwick
