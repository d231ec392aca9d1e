// Feeds arbitrary bytes to the OCR answer reader: it must give a result or an error, never
// crash, and a result must keep the body unchanged.
#include "capture/RecognitionResult.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto outcome = pellwick::RecognitionResult::fromBody(body);
    if (const auto* result = std::get_if<pellwick::RecognitionResult>(&outcome)) {
        if (result->data != body)
            std::abort();
        if (result->parsed) {
            (void)result->parsed->dump();
            (void)result->stringMember("latex");
        }
    }
    return 0;
}
