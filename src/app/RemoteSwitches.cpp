/*
 * Turns the switch file's bytes into RemoteSwitches. On failure it returns an error text saying
 * which rule broke: unreadable JSON, a top level that is not an object, or a "rating" member that
 * is missing or not a string.
 */
#include "app/RemoteSwitches.h"

#include "platform/JsonReader.h"

namespace pellwick {

Expected<RemoteSwitches, QString> RemoteSwitches::decode(const QByteArray& data) {
    // Fragments are allowed, so a bare scalar such as 5 parses and is then refused by the object
    // check below; nesting beyond 64 levels fails as unreadable.
    auto json = readJson(std::string_view(data.constData(), std::size_t(data.size())),
                         {.allowFragments = true, .maxDepth = 64});
    if (!json)
        return Unexpected<QString>{QStringLiteral("The data couldn't be read because it isn't "
                                                  "in the correct format. (%1)")
                                       .arg(json.error().localizedDescription)};
    if (!json->is_object())
        return Unexpected<QString>{
            QStringLiteral("The data couldn't be read: the switch file is not a JSON object.")};
    auto it = json->find("rating");
    if (it == json->end())
        return Unexpected<QString>{
            QStringLiteral("The data couldn't be read because the member \"rating\" is missing.")};
    if (!it->is_string())
        return Unexpected<QString>{
            QStringLiteral("The data couldn't be read because \"rating\" is not a string.")};
    // Any string is accepted, the empty one included.
    return RemoteSwitches{QString::fromStdString(it->get<std::string>())};
}

} // namespace pellwick
