// Feeds arbitrary bytes to the keyed-archive reader and the property-list reader under it, and
// walks whatever decodes: none of it may crash, hang or grow without bound.
#include "platform/storage/KeyedUnarchiver.h"
#include "platform/storage/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace pellwick;

namespace {

const QString kKeys[] = {"input", "output", "stepbystep", "root", "NS.string", "NS.data", "a", "b"};

void walk(const KeyedDecoder& decoder, int depth) {
    for (const QString& key : kKeys) {
        decoder.decodeString(key);
        decoder.decodeData(key);
        decoder.decodeInteger(key);
        decoder.decodeBool(key);
        decoder.decodeDouble(key);
        if (depth < 8) {
            auto child = decoder.decodeObject(key);
            if (child.present())
                walk(*child.value, depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (auto plist = parsePropertyList(bytes)) {
        // What was read must write back in both formats and read again; a binary list must
        // read back as what was written, so that writing it again gives the same bytes.
        if (auto xml = writePropertyList(plist.value(), PlistFormat::Xml))
            parsePropertyList(xml.value());
        if (auto binary = writePropertyList(plist.value(), PlistFormat::Binary)) {
            auto again = parsePropertyList(binary.value());
            if (!again) {
                std::fprintf(stderr, "written list does not read: %s\n", qPrintable(again.error()));
                std::abort();
            }
            if (writePropertyList(again.value(), PlistFormat::Binary).value() != binary.value()) {
                std::fprintf(stderr, "written list reads back differently\n");
                std::abort();
            }
        }
    }
    if (auto root = unarchiveTopLevelObject(bytes))
        walk(root.value(), 0);
    return 0;
}
