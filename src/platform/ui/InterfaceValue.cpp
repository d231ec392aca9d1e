#include "platform/ui/InterfaceValue.h"

#include "platform/ui/Bundle.h"
#include "platform/ui/Fonts.h"

namespace pellwick::detail {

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
        return QColor(int(rgba >> 24), int((rgba >> 16) & 0xff), int((rgba >> 8) & 0xff),
                      int(rgba & 0xff));
    }
    const QColor colour = QColor::fromString(*s);
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

std::optional<QFont> readFont(const nlohmann::json& v) {
    if (!v.is_object())
        return std::nullopt;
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

} // namespace pellwick::detail
