/*
 * Implements a button that keeps titles, title colours and images in maps keyed by the raw
 * control-state bits. lookUp resolves the values for a state by falling back through simpler
 * states. Every setter and every state change ends in refresh, which pushes the resolved values
 * into the title label and image view and requests layout. layoutSubviews then places the image
 * and the title side by side, centred together as one group.
 */
#include "platform/ui/Button.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(Button);

namespace {
// How much of a system button's title shows while it is pressed.
constexpr qreal pressedSystemAlpha = 0.2;
const QColor disabledSystemColor(153, 153, 158);
} // namespace

Button::Button(const QRectF& frame, Type type)
    : Control(frame)
    , type_(type)
    , titleLabel_(new Label)
    , imageView_(new ImageView) {
    titleLabel_->setFont(Fonts::system(type == Type::System ? 17 : 18));
    titleLabel_->setTextAlignment(Qt::AlignHCenter);
    imageView_->setContentMode(ContentMode::Center);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Runs once here so that a new button already shows its normal-state values, which are empty
    // until set.
    refresh();
}

Button::~Button() = default;

void Button::setButtonType(Type type) {
    type_ = type;
    refresh();
}

template <typename T>
T Button::lookUp(const std::map<unsigned, T>& values, ControlStates state) const {
    // Tries the exact bits, then Selected if that bit is set (else Normal), then Normal. Example:
    // Selected|Highlighted with only a Selected title misses the combined key, then finds
    // Selected.
    const unsigned tried[] = {state.toInt(),
                              state.testFlag(ControlState::Selected)
                                  ? unsigned(ControlState::Selected)
                                  : unsigned(ControlState::Normal),
                              unsigned(ControlState::Normal)};
    for (unsigned s : tried)
        if (auto it = values.find(s); it != values.end())
            return it->second;
    // Nothing matched: an empty string, invalid colour or null image.
    return T();
}

void Button::setTitle(const QString& title, ControlStates state) {
    // Stored under the exact combination, so a value set for Selected|Highlighted is found only in
    // that state before any fallback applies.
    titles_[state.toInt()] = title;
    refresh();
}

QString Button::title(ControlStates state) const {
    return lookUp(titles_, state);
}

void Button::setTitleColor(const QColor& color, ControlStates state) {
    titleColors_[state.toInt()] = color;
    refresh();
}

QColor Button::titleColor(ControlStates state) const {
    return lookUp(titleColors_, state);
}

void Button::setImage(const Image& image, ControlStates state) {
    images_[state.toInt()] = image;
    refresh();
}

Image Button::image(ControlStates state) const {
    return lookUp(images_, state);
}

QColor Button::currentTitleColor() const {
    QColor color = titleColor(state());
    // A colour set explicitly for the state or its fallbacks always wins over the defaults below.
    if (color.isValid())
        return color;
    if (type_ == Type::Custom)
        return Qt::white;
    if (!isEnabled())
        return disabledSystemColor;
    color = tintColor();
    // Example: an opaque tint (alpha 1) shows at alpha 0.2 while pressed.
    if (isHighlighted())
        color.setAlphaF(float(color.alphaF() * pressedSystemAlpha));
    return color;
}

QFont Button::font() const {
    return titleLabel_->font();
}

void Button::setFont(const QFont& font) {
    titleLabel_->setFont(font);
    setNeedsLayout();
}

void Button::stateDidChange() {
    refresh();
}

void Button::refresh() {
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    Image image = currentImage();
    // Images left on automatic rendering become templates on system buttons; an explicitly chosen
    // mode is kept.
    if (type_ == Type::System && image.renderingMode() == ImageRenderingMode::Automatic)
        image = image.withRenderingMode(ImageRenderingMode::AlwaysTemplate);
    imageView_->setImage(image);
    // A pressed system button dims its image to the same 0.2 as its title.
    imageView_->setAlpha(type_ == Type::System && isHighlighted() ? pressedSystemAlpha : 1.0);
    setNeedsLayout();
}

QSizeF Button::sizeThatFits(const QSizeF&) const {
    // An empty title adds nothing, so an image-only button fits its image exactly; the proposed
    // size is ignored.
    const QSizeF title = titleLabel_->text().isEmpty() ? QSizeF() : titleLabel_->sizeThatFits({});
    const QSizeF image = imageView_->image().size();
    return {title.width() + image.width(), std::max(title.height(), image.height())};
}

void Button::layoutSubviews() {
    Control::layoutSubviews();
    // Image and title side by side, centred together.
    const QRectF area = bounds();
    const QSizeF imageSize = imageView_->image().size();
    QSizeF titleSize = titleLabel_->text().isEmpty() ? QSizeF() : titleLabel_->sizeThatFits({0, 0});
    // The title shrinks to the width left beside the image, never below 0. Example: bounds 100,
    // image 30, title 90 gives title 70, total 100, x = area.x.
    titleSize.setWidth(
        std::min(titleSize.width(), std::max(0.0, area.width() - imageSize.width())));
    const qreal total = imageSize.width() + titleSize.width();
    // When the image alone is wider than the bounds, x falls left of area.x and the content spills
    // over both sides equally.
    qreal x = area.x() + (area.width() - total) / 2;
    imageView_->setFrame(QRectF(x, area.y() + (area.height() - imageSize.height()) / 2,
                                imageSize.width(), imageSize.height()));
    x += imageSize.width();
    titleLabel_->setFrame(QRectF(x, area.y() + (area.height() - titleSize.height()) / 2,
                                 titleSize.width(), titleSize.height()));
}

} // namespace pellwick
