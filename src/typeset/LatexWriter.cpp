#include "typeset/LatexWriter.h"

#include "typeset/LatexWriting.h"

namespace pellwick {

QString LatexWriter::write(const MathList& list) {
    latex::Writer writer;
    writer.writeList(list, FontStyle::Default);
    return writer.out;
}

} // namespace pellwick
