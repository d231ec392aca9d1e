// Feeds arbitrary bytes to the XML tree parser: a tree or an error, never a crash.
#include "solver/xml/AnswerXMLParser.h"

namespace {

size_t countElements(const pellwick::XMLElement& element) {
    size_t count = 1;
    for (const auto& child : element.children())
        count += countElements(child);
    (void)element["id"];
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pellwick::AnswerXMLParser parser;
    const auto outcome =
        parser.parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (const auto* root = std::get_if<pellwick::XMLElement>(&outcome))
        (void)countElements(*root);
    return 0;
}
