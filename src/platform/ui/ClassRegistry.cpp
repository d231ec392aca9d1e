#include "platform/ui/ClassRegistry.h"

#include "platform/FatalError.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace pellwick {

template <>
std::vector<std::pair<const char*, ContentMode>> enumNames<ContentMode>() {
    return {{"scaleToFill", ContentMode::ScaleToFill},
            {"scaleAspectFit", ContentMode::ScaleAspectFit},
            {"scaleAspectFill", ContentMode::ScaleAspectFill},
            {"redraw", ContentMode::Redraw},
            {"center", ContentMode::Center},
            {"top", ContentMode::Top},
            {"bottom", ContentMode::Bottom},
            {"left", ContentMode::Left},
            {"right", ContentMode::Right},
            {"topLeft", ContentMode::TopLeft},
            {"topRight", ContentMode::TopRight},
            {"bottomLeft", ContentMode::BottomLeft},
            {"bottomRight", ContentMode::BottomRight}};
}

template <>
std::vector<std::pair<const char*, Button::Type>> enumNames<Button::Type>() {
    return {{"custom", Button::Type::Custom}, {"system", Button::Type::System}};
}

void codeOnlyClassMadeFromInterfaceFile() {
    fatalError(QStringLiteral("init(coder:) has not been implemented"));
}

namespace {

void registerPlatformClasses(ClassRegistry& r) {
    r.add<View>("View")
        .property("frame", &View::setFrame)
        .property("backgroundColor", &View::setBackgroundColor)
        .property("alpha", &View::setAlpha)
        .property("hidden", &View::setHidden)
        .property("tag", &View::setTag)
        .property("clipsToBounds", &View::setClipsToBounds)
        .property("userInteractionEnabled", &View::setUserInteractionEnabled)
        .property("tintColor", &View::setTintColor)
        .property<double>("cornerRadius",
                          [](View& v, const double& r) { v.layer().setCornerRadius(r); })
        .property<double>("borderWidth",
                          [](View& v, const double& w) { v.layer().setBorderWidth(w); })
        .property<QColor>("borderColor",
                          [](View& v, const QColor& c) { v.layer().setBorderColor(c); });

    r.add<Control>("Control", "View")
        .property("enabled", &Control::setEnabled)
        .property("selected", &Control::setSelected);

    using State = ControlState;
    auto button = r.add<Button>("Button", "Control");
    button.property("buttonType", &Button::setButtonType).property("font", &Button::setFont);
    const std::pair<const char*, ControlStates> states[] = {
        {"", State::Normal},
        {"highlighted", State::Highlighted},
        {"selected", State::Selected},
        {"disabled", State::Disabled},
    };
    for (const auto& [prefix, state] : states) {
        // "title", "highlightedTitle", "selectedTitle", ...
        auto name = [prefix = QString::fromLatin1(prefix)](const char* what) {
            QString n = QString::fromLatin1(what);
            if (prefix.isEmpty())
                return n;
            n[0] = n[0].toUpper();
            return prefix + n;
        };
        const ControlStates s = state;
        button.property<QString>(name("title"),
                                 [s](Button& b, const QString& t) { b.setTitle(t, s); });
        button.property<QColor>(name("titleColor"),
                                [s](Button& b, const QColor& c) { b.setTitleColor(c, s); });
        button.property<Image>(name("image"), [s](Button& b, const Image& i) { b.setImage(i, s); });
    }

    r.add<Label>("Label", "View")
        .property("text", &Label::setText)
        .property("font", &Label::setFont)
        .property("textColor", &Label::setTextColor)
        .property("numberOfLines", &Label::setNumberOfLines)
        .property("adjustsFontSizeToFitWidth", &Label::setAdjustsFontSizeToFitWidth)
        .property("minimumScaleFactor", &Label::setMinimumScaleFactor)
        .property<QString>("textAlignment", [](Label& l, const QString& a) {
            const std::pair<const char*, Qt::Alignment> names[] = {
                {"left", Qt::AlignLeft},
                {"center", Qt::AlignHCenter},
                {"right", Qt::AlignRight},
                {"justified", Qt::AlignJustify},
            };
            for (const auto& [n, value] : names)
                if (a == QLatin1String(n))
                    l.setTextAlignment(value);
        });

    r.add<ImageView>("ImageView", "View")
        .property("image", &ImageView::setImage)
        .property("highlightedImage", &ImageView::setHighlightedImage)
        .property("contentMode", &ImageView::setContentMode);

    r.add<ScrollView>("ScrollView", "View")
        .property("minimumZoomScale", &ScrollView::setMinimumZoomScale)
        .property("maximumZoomScale", &ScrollView::setMaximumZoomScale)
        .property("scrollEnabled", &ScrollView::setScrollEnabled);

    r.add<GestureRecognizer>("GestureRecognizer")
        .property("enabled", &GestureRecognizer::setEnabled)
        .property("cancelsTouchesInView", &GestureRecognizer::setCancelsTouchesInView);
    r.add<TapGestureRecognizer>("TapGestureRecognizer", "GestureRecognizer")
        .property("numberOfTapsRequired", &TapGestureRecognizer::setNumberOfTapsRequired)
        .property("numberOfTouchesRequired", &TapGestureRecognizer::setNumberOfTouchesRequired);
    r.add<PanGestureRecognizer>("PanGestureRecognizer", "GestureRecognizer")
        .property("minimumNumberOfTouches", &PanGestureRecognizer::setMinimumNumberOfTouches)
        .property("maximumNumberOfTouches", &PanGestureRecognizer::setMaximumNumberOfTouches);
    r.add<LongPressGestureRecognizer>("LongPressGestureRecognizer", "GestureRecognizer")
        .property("minimumPressDuration", &LongPressGestureRecognizer::setMinimumPressDuration)
        .property("allowableMovement", &LongPressGestureRecognizer::setAllowableMovement);
}

} // namespace

ClassRegistry::ClassRegistry() = default;

ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry* registry = [] {
        auto* r = new ClassRegistry;
        registerPlatformClasses(*r);
        return r;
    }();
    return *registry;
}

ClassRegistry::ClassInfo& ClassRegistry::declare(const QString& name, const QString& base,
                                                 std::function<QObject*()> make) {
    ClassInfo& info = classes_[name];
    info.name = name;
    info.base = base;
    info.make = std::move(make);
    return info;
}

const ClassRegistry::ClassInfo* ClassRegistry::find(const QString& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

template <typename Member>
const Member* ClassRegistry::lookUp(const QString& className, const QString& name,
                                    std::map<QString, Member> ClassInfo::*table) const {
    // Bounded walk, so that a class declared as its own base cannot loop.
    const ClassInfo* info = find(className);
    for (int depth = 0; info && depth < 32; ++depth) {
        const auto& members = info->*table;
        if (auto it = members.find(name); it != members.end())
            return &it->second;
        info = info->base.isEmpty() ? nullptr : find(info->base);
    }
    return nullptr;
}

const ClassRegistry::PropertySetter* ClassRegistry::property(const QString& className,
                                                             const QString& name) const {
    return lookUp(className, name, &ClassInfo::properties);
}

const ClassRegistry::OutletSetter* ClassRegistry::outlet(const QString& className,
                                                         const QString& name) const {
    return lookUp(className, name, &ClassInfo::outlets);
}

const ClassRegistry::CollectionSetter* ClassRegistry::collection(const QString& className,
                                                                 const QString& name) const {
    return lookUp(className, name, &ClassInfo::collections);
}

} // namespace pellwick
