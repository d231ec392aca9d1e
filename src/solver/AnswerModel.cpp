/*
 * Fills the answer model structs from parsed JSON without ever failing. Each scalar field names
 * its key in a table, and readFields sends each entry to the read overload for that field's type,
 * which assigns either the member's value or the type's default. Nested lists are rebuilt from
 * scratch on every call, so parsing into an already filled struct leaves nothing from before. The
 * pod and subpod arrays are cut to the count fields read just before them.
 */
#include "solver/AnswerModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <variant>

namespace pellwick {

using nlohmann::json;

namespace {

// A missing key and a non-object parent both yield the same static null value, which every read
// overload treats as the wrong kind and turns into its default.
const json& member(const json& object, const char* key) {
    static const json missing;
    if (!object.is_object())
        return missing;
    const auto it = object.find(key);
    return it == object.end() ? missing : *it;
}

void read(const json& object, const char* key, QString& field) {
    const json& value = member(object, key);
    const auto* text = value.get_ptr<const json::string_t*>();
    field = text ? QString::fromStdString(*text) : QString();
}

// Only a JSON true gives true; the string "true" or the number 1 gives false.
void read(const json& object, const char* key, bool& field) {
    const json& value = member(object, key);
    field = value.is_boolean() && value.get<bool>();
}

void read(const json& object, const char* key, qint64& field) {
    const json& value = member(object, key);
    field = 0;
    // nlohmann reports unsigned numbers as integers too, so they are kept out of this branch and
    // range-checked below: 9223372036854775808 (2^63) does not fit and leaves 0.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        field = value.get<std::int64_t>();
    } else if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(INT64_MAX))
            field = static_cast<qint64>(n);
    } else if (value.is_number_float()) {
        // 2.0 is an integral value; 2.5, 1e300 and NaN are not integers we can hold.
        const double d = value.get<double>();
        // The upper bound is exclusive because 2^63 is one past INT64_MAX. NaN fails the equality
        // test and infinity fails the range test, so neither reaches the cast.
        if (std::trunc(d) == d && d >= -0x1p63 && d < 0x1p63)
            field = static_cast<qint64>(d);
    }
}

void read(const json& object, const char* key, double& field) {
    const json& value = member(object, key);
    field = value.is_number() ? value.get<double>() : 0.0;
}

// A scalar field of T, by the JSON key that fills it.
template <typename T>
struct Field {
    const char* key;
    // std::visit calls the read overload that matches the pointer's type, so a new field needs
    // only a table entry of one of the types listed here.
    std::variant<QString T::*, bool T::*, qint64 T::*, double T::*> member;
};

// Sets the fields in the order given, which is their declaration order.
template <typename T>
void readFields(const json& object, T& target, std::initializer_list<Field<T>> fields) {
    for (const Field<T>& field : fields)
        std::visit([&](auto member) { read(object, field.key, target.*member); }, field.member);
}

// Makes one element per object among the first `count` elements of the array under `key`;
// other elements are skipped but still count.
template <typename Element>
std::vector<Element> readCounted(const json& object, const char* key, qint64 count) {
    std::vector<Element> elements;
    const json& array = member(object, key);
    if (!array.is_array() || count < 1)
        return elements;
    // count is at least 1 here, so the unsigned cast is exact. With count 5 and an array of 3
    // whose middle element is a string, 3 elements are visited and 2 are made.
    const auto visited = static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(count), array.size()));
    elements.reserve(visited);
    for (std::size_t i = 0; i < visited; ++i) {
        if (array[i].is_object())
            elements.emplace_back().parse(array[i]);
    }
    return elements;
}

bool allObjects(const json& array) {
    return std::all_of(array.begin(), array.end(), [](const json& e) { return e.is_object(); });
}

} // namespace

void AnswerImage::parse(const json& object) {
    readFields(object, *this,
               {{"src", &AnswerImage::src},
                {"alt", &AnswerImage::alt},
                {"title", &AnswerImage::title},
                {"width", &AnswerImage::width},
                {"height", &AnswerImage::height},
                {"type", &AnswerImage::type},
                {"themes", &AnswerImage::themes},
                {"colorinvertable", &AnswerImage::colorinvertable}});
}

void AnswerSubPod::parse(const json& object) {
    readFields(object, *this,
               {{"title", &AnswerSubPod::title}, {"plaintext", &AnswerSubPod::plaintext}});
    // Reset first because the image is parsed only when present, and parse may run on a subpod
    // that is already filled.
    img = AnswerImage();
    if (const json& image = member(object, "img"); image.is_object())
        img.parse(image);
}

void AnswerState::parse(const json& object) {
    readFields(object, *this,
               {{"name", &AnswerState::name},
                {"input", &AnswerState::input},
                {"stepbystep", &AnswerState::stepbystep}});
}

void AnswerPod::parse(const json& object) {
    readFields(object, *this,
               {{"title", &AnswerPod::title},
                {"scanner", &AnswerPod::scanner},
                {"id", &AnswerPod::id},
                {"position", &AnswerPod::position},
                {"error", &AnswerPod::error},
                {"numsubpods", &AnswerPod::numsubpods},
                {"primary", &AnswerPod::primary}});

    // One object stands for a list of one; an array counts only when it holds objects alone.
    expressiontypes.clear();
    const json& types = member(object, "expressiontypes");
    auto addType = [this](const json& type) {
        read(type, "name", expressiontypes.emplace_back().name);
    };
    // For example {"name":"x"} gives one type, while [{"name":"x"}, 3] gives none, because a
    // single non-object discards the whole array.
    if (types.is_object()) {
        addType(types);
    } else if (types.is_array() && allObjects(types)) {
        expressiontypes.reserve(types.size());
        for (const json& type : types)
            addType(type);
    }

    states.clear();
    const json& stateArray = member(object, "states");
    // Unlike expressiontypes, a single object here is not taken as a list of one.
    if (stateArray.is_array() && allObjects(stateArray)) {
        states.reserve(stateArray.size());
        for (const json& state : stateArray)
            states.emplace_back().parse(state);
    }

    // numsubpods was set by readFields above, so it must be read before this line. A missing count
    // reads as 0 and yields no subpods even if the array has some.
    subpods = readCounted<AnswerSubPod>(object, "subpods", numsubpods);
}

void AnswerModel::parse(const json& object) {
    readFields(object, *this,
               {{"success", &AnswerModel::success},
                {"error", &AnswerModel::error},
                {"numpods", &AnswerModel::numpods},
                {"datatypes", &AnswerModel::datatypes},
                {"timedout", &AnswerModel::timedout},
                {"timedoutpods", &AnswerModel::timedoutpods},
                {"timing", &AnswerModel::timing},
                {"parsetiming", &AnswerModel::parsetiming},
                {"parsetimedout", &AnswerModel::parsetimedout},
                {"recalculate", &AnswerModel::recalculate},
                {"id", &AnswerModel::id},
                {"host", &AnswerModel::host},
                {"server", &AnswerModel::server},
                {"related", &AnswerModel::related},
                {"version", &AnswerModel::version}});
    // The same rule holds for pods: with no numpods member, the pods array is ignored.
    pods = readCounted<AnswerPod>(object, "pods", numpods);
}

} // namespace pellwick
