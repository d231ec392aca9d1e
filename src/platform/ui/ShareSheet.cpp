/*
 * Presents a full-screen modal sheet that previews an image and offers to save it as PNG, copy it
 * to the clipboard, or cancel. viewDidLoad builds the subviews, and layoutSheet stacks them up
 * from the bottom. The root view is also given layoutSheet as its layout callback. Each button's
 * action ends by dismissing the sheet. Saving asks a replaceable path chooser, a file dialog by
 * default, for a destination and writes through QSaveFile.
 */
#include "platform/ui/ShareSheet.h"

#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OwnerLayoutView.h"
#include "platform/ui/PicturesFolder.h"
#include "platform/ui/Window.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QSaveFile>

namespace pellwick {

namespace {

constexpr double rowHeight = 50;
constexpr double margin = 10;

// The chooser is a function-local static shared by every sheet, so setSavePathChooser replaces it
// for all of them.
ShareSheet::SavePathChooser& chooser() {
    // The default dialog suggests the given name inside the pictures folder and filters for PNG
    // files.
    static ShareSheet::SavePathChooser choose = [](const QString& suggested) {
        return QFileDialog::getSaveFileName(nullptr, localized(QStringLiteral("Save Image")),
                                            QDir(picturesFolder()).filePath(suggested),
                                            QStringLiteral("PNG (*.png)"));
    };
    return choose;
}

Button* sheetButton(const QString& title, bool bold) {
    auto* b = new Button(QRectF(), Button::Type::Custom);
    b->setTitle(title);
    b->setTitleColor(QColor(10, 132, 255));
    b->setTitleColor(QColor(10, 132, 255, 110), ControlState::Highlighted);
    b->setFont(Fonts::system(18, bold ? QFont::DemiBold : QFont::Normal));
    b->setBackgroundColor(QColor(44, 44, 46));
    return b;
}

} // namespace

ShareSheet::ShareSheet(Image image)
    : image_(std::move(image)) {
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

ShareSheet::~ShareSheet() = default;

void ShareSheet::setSavePathChooser(SavePathChooser choose) {
    chooser() = std::move(choose);
}

void ShareSheet::loadView() {
    auto* v = new OwnerLayoutView(
        *this, [this] { layoutSheet(); }, QRectF(QPointF(0, 0), Window::defaultSize));
    v->setBackgroundColor(QColor(0, 0, 0, 90));
    setView(v);
}

void ShareSheet::viewDidLoad() {
    ViewController::viewDidLoad();
    sheet_ = new View;
    sheet_->setBackgroundColor(QColor(28, 28, 30));
    sheet_->layer().setCornerRadius(13);
    sheet_->setClipsToBounds(true);
    preview_ = new ImageView;
    preview_->setImage(image_);
    preview_->setContentMode(ContentMode::ScaleAspectFit);
    preview_->setBackgroundColor(QColor(58, 58, 60));
    sheet_->addSubview(preview_);
    save_ = sheetButton(localized(QStringLiteral("Save Image")), false);
    copy_ = sheetButton(localized(QStringLiteral("Copy")), false);
    cancel_ = sheetButton(localized(QStringLiteral("Cancel")), true);
    cancel_->layer().setCornerRadius(13);
    sheet_->addSubview(save_);
    sheet_->addSubview(copy_);
    view()->addSubview(sheet_);
    view()->addSubview(cancel_);
    save_->addAction([this](Control&, const TouchEvent*) { saveChosen(); },
                     ControlEvent::TouchUpInside);
    copy_->addAction(
        [this](Control&, const TouchEvent*) {
            copyToClipboard();
            dismiss(true);
        },
        ControlEvent::TouchUpInside);
    cancel_->addAction([this](Control&, const TouchEvent*) { dismiss(true); },
                       ControlEvent::TouchUpInside);
    layoutSheet();
}

void ShareSheet::layoutSheet() {
    // Layout calls that arrive before viewDidLoad has created the subviews do nothing.
    if (!sheet_)
        return;
    const QRectF b = view()->bounds();
    const double width = b.width() - 2 * margin;
    // The preview is a quarter of the view's height, at most 160; a 480-high view gives 120.
    const double previewHeight = std::min(160.0, b.height() / 4);
    cancel_->setFrame(QRectF(margin, b.bottom() - margin - rowHeight, width, rowHeight));
    // Two rows plus two 1-point gaps let the sheet's background show as separator lines below the
    // preview and between the buttons.
    const double sheetHeight = previewHeight + 2 * rowHeight + 2;
    // The sheet sits 8 points above the cancel button, which is anchored a margin above the
    // bottom.
    sheet_->setFrame(QRectF(margin, cancel_->frame().top() - 8 - sheetHeight, width, sheetHeight));
    preview_->setFrame(QRectF(0, 0, width, previewHeight));
    save_->setFrame(QRectF(0, previewHeight + 1, width, rowHeight));
    copy_->setFrame(QRectF(0, previewHeight + rowHeight + 2, width, rowHeight));
}

bool ShareSheet::saveTo(const QString& path) const {
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was. Every failure is logged with the file's error and returns false.
    if (!file.open(QIODevice::WriteOnly) || file.write(image_.pngData()) < 0 || !file.commit()) {
        logLine(
            QStringLiteral("The image could not be saved to %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

void ShareSheet::copyToClipboard() const {
    // No clipboard means nothing is copied.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image_.uprightBitmap());
}

void ShareSheet::saveChosen() {
    // An empty path, as the dialog returns when cancelled, saves nothing. The sheet is dismissed
    // either way, and a failed save is only logged.
    const QString path = chooser()(QStringLiteral("Pellwick.png"));
    if (!path.isEmpty())
        saveTo(path);
    dismiss(true);
}

} // namespace pellwick
