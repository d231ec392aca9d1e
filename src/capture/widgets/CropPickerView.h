#pragma once

#include "capture/widgets/LineButton.h"
#include "platform/Error.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCropView.h"
#include "platform/ui/InterfaceObject.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

#include <array>
#include <functional>
#include <optional>

namespace pellwick {

class CropDimView;
class CropPickerView;
class CropView;
class ImageView;
class LayoutConstraint;
class TouchEvent;

/// Told the result of every crop; not owned by the picker.
class CropPickerViewDelegate {
public:
    virtual ~CropPickerViewDelegate() = default;
    virtual void cropPickerView(CropPickerView& picker, const Image& image) = 0;
    virtual void cropPickerView(CropPickerView& picker, const Error& error) = 0;
};

/// Chooses a rectangle of a still picture and cuts it out. The picture lies aspect-fit in a
/// zoomable scroll view; everything outside the crop rectangle is dimmed; nine handles resize
/// or move the rectangle (a thirds grid shows while one is held); double taps switch between
/// the whole picture and the picture filling the view.
class CropPickerView : public View,
                       public ScrollViewDelegate,
                       public LineButtonDelegate,
                       public InterfaceObject,
                       public ImageCropArea {
    Q_OBJECT
    Q_PROPERTY(pellwick::Image image READ image WRITE setImage)
    Q_PROPERTY(QColor cropLineColor READ cropLineColor WRITE setCropLineColor)
    Q_PROPERTY(
        QColor scrollBackgroundColor READ scrollBackgroundColor WRITE setScrollBackgroundColor)
    Q_PROPERTY(QColor imageBackgroundColor READ imageBackgroundColor WRITE setImageBackgroundColor)
    Q_PROPERTY(QColor dimBackgroundColor READ dimBackgroundColor WRITE setDimBackgroundColor)
    Q_PROPERTY(
        qreal scrollMinimumZoomScale READ scrollMinimumZoomScale WRITE setScrollMinimumZoomScale)
    Q_PROPERTY(
        qreal scrollMaximumZoomScale READ scrollMaximumZoomScale WRITE setScrollMaximumZoomScale)
    Q_PROPERTY(bool isCrop READ isCrop WRITE setCrop)

public:
    explicit CropPickerView(const QRectF& frame = {});
    ~CropPickerView() override;

    CropPickerViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CropPickerViewDelegate* delegate) { delegate_ = delegate; }

    /// The picture; setting it resets zoom and crop rectangle to the fitted picture.
    const Image& image() const;
    void setImage(const Image& image);
    /// Replaces the picture only: zoom, crop rectangle, dimming and handles stay.
    void setChangeImage(const Image& image);

    QColor cropLineColor() const;
    /// Recolours the crop lines and redraws the eight edge handles in the colour.
    void setCropLineColor(const QColor& color);
    QColor scrollBackgroundColor() const;
    void setScrollBackgroundColor(const QColor& color);
    QColor imageBackgroundColor() const;
    void setImageBackgroundColor(const QColor& color);
    QColor dimBackgroundColor() const;
    void setDimBackgroundColor(const QColor& color);
    qreal scrollMinimumZoomScale() const;
    void setScrollMinimumZoomScale(qreal scale);
    qreal scrollMaximumZoomScale() const;
    void setScrollMaximumZoomScale(qreal scale);
    /// Whether the crop tools (handles, dimming, rectangle) show; cropping works either way.
    bool isCrop() const { return isCrop_; }
    void setCrop(bool crop);
    /// Whether the thirds grid shows while a handle is held (on by default).
    bool isGridEnabled() const { return gridEnabled_; }
    void setGridEnabled(bool enabled) { gridEnabled_ = enabled; }

    using Completion = std::function<void(const std::optional<Error>&, const Image&)>;
    /// Cuts the crop rectangle out of the picture at its own resolution, off the main thread,
    /// and reports on a later turn of the main queue; without a picture the error comes at once.
    void crop(Completion completion = {});
    /// The crop rectangle in the picture's points, as it is now.
    QRectF cropRectInImage() const;

    /// The crop rectangle as insets from the picker's bounds (x left and right, y top and
    /// bottom), moved there over `duration` when `animated`.
    void setCropInsets(bool animated, qreal x, qreal y, double duration);
    /// The crop rectangle back on the fitted picture.
    void fitCropToImage(bool animated);
    /// The frame of the aspect-fit picture in the image view, in the scroll view's content.
    QRectF displayedImageFrame() const;

    ScrollView* scrollView() const { return scrollView_; }
    ImageView* imageView() const { return imageView_; }
    CropDimView* dimView() const { return dimView_; }
    CropView* cropView() const { return cropView_; }
    /// The handles: left-top, left-bottom, right-top, right-bottom, top, left, right, bottom,
    /// centre.
    const std::array<LineButton*, 9>& handles() const { return handles_; }
    LineButton* handle(ButtonLineType type) const;
    std::optional<QPointF> lineButtonTouchPoint() const { return lineButtonTouchPoint_; }

    // The crop screen's area
    View* cropAreaView() override { return this; }
    void setCropAreaImage(const Image& image) override { setImage(image); }
    void setCropAreaShownImage(const Image& shown) override;
    void setCropAreaGridShown(bool shown) override { setGridEnabled(shown); }
    void setCropAreaAspectRatio(std::optional<qreal> ratio, bool animated) override;
    void cropAreaCrop(CropResult result) override;

    // Scroll view delegate
    View* viewForZoomingInScrollView(ScrollView&) override;
    void scrollViewDidZoom(ScrollView&) override;
    // Handle delegate
    void lineButtonUnHighlighted() override;

    Q_INVOKABLE void imageDoubleTap();
    void awakeFromNib() override;

private:
    void setupViews();
    LineButton* makeHandle(ButtonLineType type);
    void updateCropAlpha(bool hasImage);
    void updateDimPath(bool animated, double duration);
    void zoomToFill(bool animated);
    void handleTouchDown(LineButton& sender, const TouchEvent* event);
    void endLineButtonInteraction();
    void handleDrag(LineButton& sender, const TouchEvent* event);
    bool hasCropConstraints() const;
    /// `crop` that also gives the rectangle in the picture's pixels.
    void cutOut(CropResult result);
    /// To `result`, then to the delegate.
    void reportCut(const std::optional<Error>& error, const Image& image, const QRectF& pixels,
                   const CropResult& result);

    CropPickerViewDelegate* delegate_ = nullptr;
    bool isCrop_ = true;
    bool gridEnabled_ = true;
    ScrollView* scrollView_;
    ImageView* imageView_;
    /// What is cut: the image view may draw a smaller copy of it in its place.
    Image picture_;
    CropDimView* dimView_;
    CropView* cropView_;
    std::array<LineButton*, 9> handles_{};
    LayoutConstraint* cropLeading_ = nullptr;
    LayoutConstraint* cropTrailing_ = nullptr;
    LayoutConstraint* cropTop_ = nullptr;
    LayoutConstraint* cropBottom_ = nullptr;
    std::optional<QPointF> lineButtonTouchPoint_;
};

} // namespace pellwick
