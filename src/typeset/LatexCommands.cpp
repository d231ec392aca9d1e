/*
 * Gathers the command tables of all families into one registry, built once on first use as a
 * function-local static. The registry keeps every entry in order for allCommands, and a hash from
 * name to reader for commandReader.
 */
#include "typeset/LatexFamilies.h"

#include <QHash>

#include <vector>

namespace pellwick::latex {

namespace {

struct Registry {
    std::vector<CommandEntry> all;
    QHash<QStringView, CommandReader> byName;

    Registry() {
        for (const auto family :
             {scriptCommands, symbolCommands, styleCommands, spacingCommands, ruleCommands,
              fractionCommands, radicalCommands, operatorCommands, delimiterCommands,
              accentCommands, enclosureCommands, stackCommands, textCommands, tableCommands}) {
            for (const CommandEntry& entry : family()) {
                all.push_back(entry);
                // QHash::insert replaces an existing key, so with a repeated name the later
                // family's reader is the one found, while `all` keeps both entries.
                byName.insert(entry.name, entry.read);
            }
        }
    }
};

const Registry& registry() {
    static const Registry instance;
    return instance;
}

} // namespace

CommandReader commandReader(QStringView name) {
    // An unknown name gives the default value, a null reader.
    return registry().byName.value(name);
}

std::span<const CommandEntry> allCommands() {
    return registry().all;
}

} // namespace pellwick::latex
