// Feeds arbitrary bytes to the JSON reader: it must never crash, never accept nesting beyond
// its bound, and what it accepts must write out and read back to the same value.
#include "platform/JsonReader.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

int depthOf(const nlohmann::json& root) {
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured())
            continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *value)
            pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)quiet;

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const pellwick::JsonReadOptions options :
         {pellwick::JsonReadOptions{}, pellwick::JsonReadOptions{false, 8}}) {
        const auto value = pellwick::readJson(bytes, options);
        if (!value)
            continue;
        if (depthOf(*value) > options.maxDepth)
            __builtin_trap();
        if (!options.allowFragments && !value->is_structured())
            __builtin_trap();
        const std::string written = value->dump();
        const auto again = pellwick::readJson(written, options);
        if (!again || *again != *value)
            __builtin_trap();
    }
    return 0;
}
