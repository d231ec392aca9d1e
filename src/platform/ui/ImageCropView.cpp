/*
 * Builds the crop screen around an ImageCropArea. The constructor adds the area's view and a dark
 * bottom bar, which holds a row of preset buttons above the cancel and done buttons, then gives
 * the area its grid setting and picture. The preset ratio reaches the area on a later turn of the
 * main queue, after the area has fitted its rectangle to the picture. Done and cancel share one
 * flag, so the delegate gets at most one answer in all. layoutSubviews puts the area above the bar
 * and shares the spare width among the preset buttons.
 */
#include "platform/ui/ImageCropView.h"

#include "platform/Dispatch.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace pellwick {

namespace {
constexpr qreal barHeight = 120;
constexpr qreal rowHeight = 44;
constexpr qreal sideInset = 16;
// The handles reach outside the crop rectangle, which may lie on the area's edges.
constexpr qreal areaMargin = 20;
const QColor selectedColor(255, 204, 0);
} // namespace

// The index is the preset number that callers pass and that presetButtons_ follows, so the order
// must stay; entry 0 has no ratio, so the area uses the picture's own.
const std::array<ImageCropView::Preset, 8> ImageCropView::presets = {{
    {"Original", std::nullopt},
    {"Square", 1.0},
    {"3:2", 3.0 / 2},
    {"5:3", 5.0 / 3},
    {"4:3", 4.0 / 3},
    {"5:4", 5.0 / 4},
    {"7:5", 7.0 / 5},
    {"16:9", 16.0 / 9},
}};

ImageCropView::ImageCropView(ImageCropArea& area, const Image& image, int preset, bool gridShown,
                             const QRectF& frame)
    : View(frame)
    , area_(area)
    , bar_(new View)
    , cancelButton_(new Button)
    , doneButton_(new Button) {
    setBackgroundColor(Qt::black);
    addSubview(area_.cropAreaView());
    addSubview(bar_);
    bar_->setBackgroundColor(QColor(20, 20, 22));

    cancelButton_->setTitle(localized(QStringLiteral("Cancel")));
    cancelButton_->addAction([this](Control&, const TouchEvent*) { cancel(); },
                             ControlEvent::TouchUpInside);
    doneButton_->setTitle(localized(QStringLiteral("Done")));
    doneButton_->setFont(Fonts::system(17, QFont::DemiBold));
    doneButton_->addAction([this](Control&, const TouchEvent*) { done(); },
                           ControlEvent::TouchUpInside);
    cancelButton_->setFont(Fonts::system(17));
    cancelButton_->setTitleColor(Qt::white);
    doneButton_->setTitleColor(selectedColor);
    for (Button* button : {cancelButton_, doneButton_}) {
        button->setTitleColor(QColor(150, 150, 150), ControlState::Highlighted);
        bar_->addSubview(button);
    }
    for (std::size_t i = 0; i < presets.size(); ++i) {
        auto* button = new Button(QRectF(), Button::Type::Custom);
        button->setTitle(localized(QString::fromLatin1(presets[i].title)));
        button->setFont(Fonts::system(13));
        button->setTitleColor(Qt::white);
        button->setTitleColor(selectedColor, ControlState::Selected);
        // `i` is captured by value, so each button sets its own preset number.
        button->addAction([this, i](Control&, const TouchEvent*) { setPreset(int(i)); },
                          ControlEvent::TouchUpInside);
        bar_->addSubview(button);
        presetButtons_[i] = button;
    }

    // The area needs its size before it fits its rectangle to the picture.
    layoutIfNeeded();
    area_.setCropAreaGridShown(gridShown);
    area_.setCropAreaImage(image);
    // An out-of-range preset is clamped here (12 becomes 7, -1 becomes 0), whereas setPreset
    // ignores such a value.
    preset_ = std::clamp(preset, 0, int(presets.size()) - 1);
    for (std::size_t i = 0; i < presetButtons_.size(); ++i)
        presetButtons_[i]->setSelected(int(i) == preset_);
    // The area fits its rectangle to the new picture on the next turn; the preset follows it.
    QPointer<ImageCropView> self(this);
    // If the view is destroyed before the queued call runs, `self` is null and the area is left
    // alone; the first ratio is set without animation.
    dispatchMain([self] {
        if (self)
            self->area_.setCropAreaAspectRatio(presets[std::size_t(self->preset_)].ratio, false);
    });
}

ImageCropView::~ImageCropView() = default;

void ImageCropView::setPreset(int preset, bool animated) {
    // An out-of-range preset leaves the preset, the buttons and the area unchanged.
    if (preset < 0 || preset >= int(presets.size()))
        return;
    preset_ = preset;
    for (std::size_t i = 0; i < presetButtons_.size(); ++i)
        presetButtons_[i]->setSelected(int(i) == preset);
    area_.setCropAreaAspectRatio(presets[std::size_t(preset)].ratio, animated);
}

void ImageCropView::done() {
    // A second answer would reach a presenter that has moved on, e.g. send the picture twice.
    if (std::exchange(answered_, true))
        return;
    if (delegate_)
        delegate_->imageCropViewWillCrop(*this);
    // The cut answers later, so by then the view may be gone or have no delegate; the callback
    // checks both before reporting.
    QPointer<ImageCropView> self(this);
    area_.cropAreaCrop(
        [self](const std::optional<Error>& error, const Image& image, const QRectF& rect) {
            if (!self || !self->delegate_)
                return;
            // A failed cut is reported as a cancel; answered_ is already set, so neither done nor
            // cancel can report again.
            if (error) {
                logLine(QStringLiteral("The picture could not be cropped: %1")
                            .arg(error->localizedDescription));
                self->delegate_->imageCropViewDidCancel(*self);
                return;
            }
            // The angle is always 0, as the delegate's contract states.
            self->delegate_->imageCropViewDidCropToImage(*self, image, rect, 0);
        });
}

void ImageCropView::cancel() {
    // Cancel and done share answered_, so a cancel that comes while a cut is still pending is
    // ignored.
    if (std::exchange(answered_, true))
        return;
    if (delegate_)
        delegate_->imageCropViewDidCancel(*this);
}

void ImageCropView::layoutSubviews() {
    View::layoutSubviews();
    const qreal w = bounds().width(), h = bounds().height();
    const qreal top = 44; // room for the status bar
    // The area is inset by areaMargin on every side of the space between the top 44 points and the
    // bar; at 390 by 844 its frame is (20, 64, 350, 640).
    area_.cropAreaView()->setFrame(QRectF(areaMargin, top + areaMargin, w - 2 * areaMargin,
                                          h - top - barHeight - 2 * areaMargin));
    bar_->setFrame(QRectF(0, h - barHeight, w, barHeight));
    // Each preset as wide as its title, the room left shared out evenly between them.
    qreal titles = 0;
    for (Button* button : presetButtons_)
        titles += button->sizeThatFits({0, rowHeight}).width();
    // The spare width is split evenly and added to each button. With w 390, insets of 32 and
    // titles totalling 278, the gap is (358 - 278) / 8 = 10. The gap never goes below 0, so titles
    // that are too wide run past the right inset.
    const qreal gap = std::max(0.0, (w - 2 * sideInset - titles) / qreal(presets.size()));
    qreal x = sideInset;
    for (Button* button : presetButtons_) {
        const qreal width = button->sizeThatFits({0, rowHeight}).width() + gap;
        // The preset row sits 8 points below the top of the bar; cancel and done form a second row
        // 8 points below it, each 100 points wide, at the left and right insets.
        button->setFrame(QRectF(x, 8, width, rowHeight));
        x += width;
    }
    cancelButton_->setFrame(QRectF(sideInset, 8 + rowHeight + 8, 100, rowHeight));
    doneButton_->setFrame(QRectF(w - sideInset - 100, 8 + rowHeight + 8, 100, rowHeight));
}

} // namespace pellwick
