#pragma once

#include "platform/Error.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QRectF>

#include <array>
#include <functional>
#include <optional>

namespace pellwick {

class Button;
class ImageCropView;

/// What the crop screen needs of the program's crop picker, which it is built on.
class ImageCropArea {
public:
    virtual ~ImageCropArea() = default;
    /// The picker's view; the screen places it.
    virtual View* cropAreaView() = 0;
    virtual void setCropAreaImage(const Image& image) = 0;
    /// Draws `shown`, a copy of the picture of the same size in points (`pictureFittedWithin`),
    /// in the picture's place; cuts are still made from the picture.
    virtual void setCropAreaShownImage(const Image& shown) = 0;
    /// Whether the thirds grid shows while the rectangle is being changed.
    virtual void setCropAreaGridShown(bool shown) = 0;
    /// Puts the largest rectangle of `ratio` (width / height) centred on the whole picture; no
    /// ratio gives the picture's own.
    virtual void setCropAreaAspectRatio(std::optional<qreal> ratio, bool animated) = 0;
    /// Cuts the rectangle out: the upright cut-out and the rectangle in the picture's pixels,
    /// or the reason there is none.
    using CropResult = std::function<void(const std::optional<Error>& error, const Image& image,
                                          const QRectF& rect)>;
    virtual void cropAreaCrop(CropResult result) = 0;
};

/// Told how the crop screen ended; not owned by the screen.
class ImageCropViewDelegate {
public:
    virtual ~ImageCropViewDelegate() = default;
    /// Done was tapped: the cut-out follows on a later turn (a large picture takes a while).
    virtual void imageCropViewWillCrop(ImageCropView&) {}
    /// The cut-out picture, its rectangle in the picture's pixels and its angle in degrees
    /// (always 0: the screen does not turn pictures).
    virtual void imageCropViewDidCropToImage(ImageCropView& view, const Image& image,
                                             const QRectF& rect, int angle) = 0;
    virtual void imageCropViewDidCancel(ImageCropView& view) = 0;
};

/// A full-screen crop screen for a picture: the crop area, a row of aspect-ratio presets, and
/// cancel and done buttons.
class ImageCropView : public View {
    Q_OBJECT

public:
    /// The presets, by number: 0 the picture's own ratio, then square, 3:2, 5:3, 4:3, 5:4, 7:5
    /// and 16:9 (7).
    struct Preset {
        const char* title;
        std::optional<qreal> ratio;
    };
    static const std::array<Preset, 8> presets;

    /// Shows `image` in `area` (the view takes the area's view as its subview) with the
    /// rectangle at `preset` and the grid shown or not.
    ImageCropView(ImageCropArea& area, const Image& image, int preset = 0, bool gridShown = true,
                  const QRectF& frame = QRectF(QPointF(0, 0), QSizeF(390, 844)));
    ~ImageCropView() override;

    ImageCropViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ImageCropViewDelegate* delegate) { delegate_ = delegate; }

    int preset() const { return preset_; }
    void setPreset(int preset, bool animated = true);

    Button* cancelButton() const { return cancelButton_; }
    Button* doneButton() const { return doneButton_; }
    Button* presetButton(int preset) const { return presetButtons_.at(std::size_t(preset)); }

    /// Cuts the picture and tells the delegate; a picture that cannot be cut is reported as
    /// cancelled, with the reason in the log. The screen answers once: after done or cancel,
    /// both are ignored.
    void done();
    void cancel();

    void layoutSubviews() override;

private:
    ImageCropArea& area_;
    ImageCropViewDelegate* delegate_ = nullptr;
    int preset_ = 0;
    bool answered_ = false;
    View* bar_;
    Button* cancelButton_;
    Button* doneButton_;
    std::array<Button*, 8> presetButtons_{};
};

} // namespace pellwick
