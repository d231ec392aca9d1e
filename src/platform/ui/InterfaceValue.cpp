/*
 * Converts a JSON value from an interface file into a QVariant of a property's meta type.
 * fromInterfaceValue looks the type up in a table of readers built once for the process, falling
 * back to a reader for enumerations. Each reader checks the JSON form and gives nullopt on a
 * mismatch, which the caller reports as a value of the wrong form. A type with no reader and no
 * enumeration flag can never be set from a file.
 */
#include "platform/ui/InterfaceValue.h"

#include "platform/ui/Bundle.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QMetaEnum>
#include <QRectF>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace pellwick {

namespace {

std::optional<bool> readBool(const nlohmann::json& v) {
    if (v.is_boolean())
        return v.get<bool>();
    return std::nullopt;
}

std::optional<double> readNumber(const nlohmann::json& v) {
    if (v.is_number())
        return v.get<double>();
    return std::nullopt;
}

std::optional<QString> readString(const nlohmann::json& v) {
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return std::nullopt;
}

// Needs an array of exactly count numbers: [1, 2] passes for a size, while [1, 2, 3] or [1, "2"]
// gives nullopt.
std::optional<std::vector<double>> readNumbers(const nlohmann::json& v, size_t count) {
    if (!v.is_array() || v.size() != count)
        return std::nullopt;
    std::vector<double> out;
    for (const auto& item : v) {
        if (!item.is_number())
            return std::nullopt;
        out.push_back(item.get<double>());
    }
    return out;
}

std::optional<QColor> readColor(const nlohmann::json& v) {
    // Four components in 0..1 are red, green, blue and alpha, for example [1, 0.5, 0, 1]; one
    // component outside that range rejects the whole colour.
    if (auto n = readNumbers(v, 4)) {
        for (double c : *n)
            if (c < 0 || c > 1)
                return std::nullopt;
        return QColor::fromRgbF(float((*n)[0]), float((*n)[1]), float((*n)[2]), float((*n)[3]));
    }
    const auto s = readString(v);
    if (!s)
        return std::nullopt;
    if (*s == QLatin1String("clear"))
        return QColor(Qt::transparent);
    // "#rrggbbaa" puts alpha last, as designers write it.
    if (s->startsWith(u'#') && s->size() == 9) {
        bool ok = false;
        const uint rgba = s->mid(1).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // Worked through: "#ff000080" parses to 0xff000080, giving red 255, green 0, blue 0 and
        // alpha 128.
        return QColor(int(rgba >> 24), int((rgba >> 16) & 0xff), int((rgba >> 8) & 0xff),
                      int(rgba & 0xff));
    }
    // Any other string, including shorter "#" forms and colour names, goes to QColor::fromString;
    // one it cannot parse rejects the value.
    const QColor colour = QColor::fromString(*s);
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

std::optional<QFont> readFont(const nlohmann::json& v) {
    if (!v.is_object())
        return std::nullopt;
    // {"system": 17, "weight": "bold"} gives the system font at 17 in bold; a missing, unknown or
    // non-string weight falls back to regular.
    if (v.contains("system")) {
        const auto size = readNumber(v["system"]);
        if (!size)
            return std::nullopt;
        const QString weight =
            v.contains("weight") ? readString(v["weight"]).value_or(QString()) : QString();
        const std::pair<const char*, QFont::Weight> weights[] = {
            {"light", QFont::Light},       {"regular", QFont::Normal}, {"medium", QFont::Medium},
            {"semibold", QFont::DemiBold}, {"bold", QFont::Bold},
        };
        QFont::Weight w = QFont::Normal;
        for (const auto& [name, value] : weights)
            if (weight == QLatin1String(name))
                w = value;
        return Fonts::system(*size, w);
    }
    // Without "system", both a string name and a numeric size are required.
    const auto name = v.contains("name") ? readString(v["name"]) : std::nullopt;
    const auto size = v.contains("size") ? readNumber(v["size"]) : std::nullopt;
    if (!name || !size)
        return std::nullopt;
    return Fonts::named(*name, *size);
}

std::optional<Image> readImage(const nlohmann::json& v) {
    const auto name = readString(v);
    if (!name)
        return std::nullopt;
    // A name that no image has leaves the view without one, as a missing resource does.
    return imageNamed(*name);
}

// Only horizontal alignments are named; any other string, or a non-string, gives nullopt.
std::optional<Qt::Alignment> readAlignment(const nlohmann::json& v) {
    const std::pair<const char*, Qt::Alignment> names[] = {
        {"left", Qt::AlignLeft},
        {"center", Qt::AlignHCenter},
        {"right", Qt::AlignRight},
        {"justified", Qt::AlignJustify},
    };
    if (const auto s = readString(v))
        for (const auto& [name, value] : names)
            if (*s == QLatin1String(name))
                return value;
    return std::nullopt;
}

// A value of an enumeration, from its number or, when the meta-object knows the enumeration,
// from a key name.
std::optional<QVariant> readEnum(QMetaType type, const nlohmann::json& v) {
    // Only a whole JSON number is taken directly; 1.5, or any non-string that is not an integer,
    // yields nullopt.
    std::optional<qint64> number;
    if (v.is_number_integer())
        number = v.get<qint64>();
    else if (const auto s = readString(v); s && !s->isEmpty() && type.metaObject()) {
        const QMetaObject* scope = type.metaObject();
        // The enumerator is found in type.metaObject() by the last part of the type's qualified
        // name, so "Label::Mode" gives "Mode".
        const QByteArray name = QByteArray(type.name()).split(':').last();
        const QMetaEnum e = scope->enumerator(scope->indexOfEnumerator(name.constData()));
        QByteArray key = s->toLatin1();
        // Keys are matched with their first letter capitalised, so "center" finds a key Center;
        // the empty-string check above keeps this index in range.
        key[0] = char(QChar::toUpper(uchar(key[0])));
        bool ok = false;
        const int value = e.isValid() ? e.keyToValue(key.constData(), &ok) : 0;
        if (ok)
            number = value;
    }
    if (!number)
        return std::nullopt;
    QVariant out(type);
    // The number is stored at the enumeration's own width, truncating: 300 into a one-byte enum
    // becomes 44.
    switch (type.sizeOf()) {
    case 1:
        *static_cast<qint8*>(out.data()) = qint8(*number);
        break;
    case 2:
        *static_cast<qint16*>(out.data()) = qint16(*number);
        break;
    case 4:
        *static_cast<qint32*>(out.data()) = qint32(*number);
        break;
    case 8:
        *static_cast<qint64*>(out.data()) = *number;
        break;
    default:
        return std::nullopt;
    }
    return out;
}

template <typename T>
std::optional<QVariant> wrap(const std::optional<T>& value) {
    return value ? std::optional<QVariant>(QVariant::fromValue(*value)) : std::nullopt;
}

using Reader = std::function<std::optional<QVariant>(const nlohmann::json&)>;

// Built on the first call and shared afterwards; keyed by meta type id, so QMarginsF, Image and
// Qt::Alignment are entered by their registered ids.
const std::map<int, Reader>& readers() {
    static const std::map<int, Reader> table = [] {
        std::map<int, Reader> t;
        auto numbers = [](const nlohmann::json& v, size_t n) { return readNumbers(v, n); };
        t[QMetaType::Bool] = [](const auto& v) { return wrap(readBool(v)); };
        t[QMetaType::Double] = [](const auto& v) { return wrap(readNumber(v)); };
        t[QMetaType::Float] = [](const auto& v) {
            const auto n = readNumber(v);
            return n ? std::optional<QVariant>(QVariant::fromValue(float(*n))) : std::nullopt;
        };
        // Only integer JSON counts, so 3 sets an int property while 3.5 and 3.0 do not.
        t[QMetaType::Int] = [](const auto& v) {
            const auto n =
                v.is_number_integer() ? std::optional<int>(v.template get<int>()) : std::nullopt;
            return wrap(n);
        };
        t[QMetaType::QString] = [](const auto& v) { return wrap(readString(v)); };
        t[QMetaType::QColor] = [](const auto& v) { return wrap(readColor(v)); };
        t[QMetaType::QFont] = [](const auto& v) { return wrap(readFont(v)); };
        t[QMetaType::QPointF] = [numbers](const auto& v) {
            const auto n = numbers(v, 2);
            return n ? std::optional<QVariant>(QPointF((*n)[0], (*n)[1])) : std::nullopt;
        };
        t[QMetaType::QSizeF] = [numbers](const auto& v) {
            const auto n = numbers(v, 2);
            return n ? std::optional<QVariant>(QSizeF((*n)[0], (*n)[1])) : std::nullopt;
        };
        t[QMetaType::QRectF] = [numbers](const auto& v) {
            const auto n = numbers(v, 4);
            return n ? std::optional<QVariant>(QRectF((*n)[0], (*n)[1], (*n)[2], (*n)[3]))
                     : std::nullopt;
        };
        // The array order is left, top, right, bottom, following the QMarginsF constructor.
        t[QMetaType::fromType<QMarginsF>().id()] = [numbers](const auto& v) {
            const auto n = numbers(v, 4);
            return n ? std::optional<QVariant>(
                           QVariant::fromValue(QMarginsF((*n)[0], (*n)[1], (*n)[2], (*n)[3])))
                     : std::nullopt;
        };
        t[QMetaType::fromType<Image>().id()] = [](const auto& v) { return wrap(readImage(v)); };
        t[QMetaType::fromType<Qt::Alignment>().id()] = [](const auto& v) {
            return wrap(readAlignment(v));
        };
        return t;
    }();
    return table;
}

} // namespace

std::optional<QVariant> fromInterfaceValue(QMetaType type, const nlohmann::json& value) {
    const auto& table = readers();
    // A type with its own reader, such as Qt::Alignment, is handled here and never falls through
    // to readEnum.
    if (const auto it = table.find(type.id()); it != table.end())
        return it->second(value);
    if (type.flags().testFlag(QMetaType::IsEnumeration))
        return readEnum(type, value);
    return std::nullopt;
}

} // namespace pellwick
