/*
 * Presents the crop screen full screen. The controller holds the picture, preset, grid setting and
 * optional shown copy until loadView builds the ImageCropView, then lets them go. As the screen's
 * delegate it passes each answer on to its own delegate; only a cancel dismisses the screen here.
 */
#include "platform/ui/ImageCropViewController.h"

namespace pellwick {

ImageCropViewController::ImageCropViewController(ImageCropArea& area, const Image& image,
                                                 int preset, bool gridShown)
    : area_(area)
    , image_(image)
    , preset_(preset)
    , gridShown_(gridShown) {
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

ImageCropViewController::~ImageCropViewController() {
    // Until the screen's view holds it, the area's view is this controller's.
    if (!isViewLoaded())
        delete area_.cropAreaView();
}

ImageCropView* ImageCropViewController::cropView() {
    // Null if the loaded view is not an ImageCropView.
    return qobject_cast<ImageCropView*>(view());
}

void ImageCropViewController::loadView() {
    auto* screen = new ImageCropView(area_, image_, preset_, gridShown_);
    screen->setDelegate(this);
    // This runs after the screen's constructor has given the area its picture, so the shown copy
    // goes in once the picture is in place.
    if (!shown_.isNull())
        area_.setCropAreaShownImage(shown_);
    // The screen keeps the picture from here on.
    image_ = Image();
    shown_ = Image();
    setView(screen);
}

void ImageCropViewController::imageCropViewWillCrop(ImageCropView&) {
    if (delegate_)
        delegate_->imageCropViewControllerWillCrop(*this);
}

void ImageCropViewController::imageCropViewDidCropToImage(ImageCropView&, const Image& image,
                                                          const QRectF& rect, int angle) {
    if (delegate_)
        delegate_->imageCropViewControllerDidCropToImage(*this, image, rect, angle);
}

void ImageCropViewController::imageCropViewDidCancel(ImageCropView&) {
    // Dismissal begins before the delegate is told, as its contract promises.
    dismiss(true);
    if (delegate_)
        delegate_->imageCropViewControllerDidCancel(*this);
}

} // namespace pellwick
