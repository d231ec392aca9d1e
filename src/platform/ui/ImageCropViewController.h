#pragma once

#include "platform/ui/ImageCropView.h"
#include "platform/ui/ViewController.h"

namespace pellwick {

class ImageCropViewController;

/// Told how the crop screen ended; not owned by the controller.
class ImageCropViewControllerDelegate {
public:
    virtual ~ImageCropViewControllerDelegate() = default;
    /// Done was tapped: the cut-out follows on a later turn, off the main thread meanwhile. The
    /// place to show that something is happening.
    virtual void imageCropViewControllerWillCrop(ImageCropViewController&) {}
    /// The cut-out, its rectangle in the picture's pixels and its angle in degrees (always 0).
    /// The screen stays presented: the delegate dismisses it when it is done with it, so it can
    /// keep it on screen while the cut-out is being worked on.
    virtual void imageCropViewControllerDidCropToImage(ImageCropViewController& controller,
                                                       const Image& image, const QRectF& rect,
                                                       int angle) = 0;
    /// Told once the screen has begun to dismiss itself.
    virtual void imageCropViewControllerDidCancel(ImageCropViewController& controller) = 0;
};

/// The crop screen as a presented screen, full screen unless changed. Its view is made when it
/// is first shown. Cancel (or a picture that cannot be cut) dismisses it; done leaves that to
/// the delegate.
class ImageCropViewController : public ViewController, private ImageCropViewDelegate {
    Q_OBJECT

public:
    /// Takes ownership of `area`'s view.
    ImageCropViewController(ImageCropArea& area, const Image& image, int preset = 0,
                            bool gridShown = true);
    ~ImageCropViewController() override;

    /// A copy of the picture fitted to the screen, drawn in its place: a photograph's own
    /// pixels, scaled at every frame of the screen's arrival, cost tens of milliseconds a frame.
    /// Set before the screen is shown.
    void setShownImage(const Image& shown) { shown_ = shown; }

    ImageCropViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(ImageCropViewControllerDelegate* delegate) { delegate_ = delegate; }
    /// The screen's view, loaded on first use.
    ImageCropView* cropView();

protected:
    void loadView() override;

private:
    void imageCropViewWillCrop(ImageCropView& view) override;
    void imageCropViewDidCropToImage(ImageCropView& view, const Image& image, const QRectF& rect,
                                     int angle) override;
    void imageCropViewDidCancel(ImageCropView& view) override;

    ImageCropArea& area_;
    Image image_;
    Image shown_;
    int preset_;
    bool gridShown_;
    ImageCropViewControllerDelegate* delegate_ = nullptr;
};

} // namespace pellwick
