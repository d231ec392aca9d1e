#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <functional>

namespace pellwick {

class Button;
class ImageView;

/// The share sheet: a small sheet at the bottom of the screen with a preview of the image and
/// two ways out of the program for it, saving it to a file the user picks or copying it to the
/// clipboard.
class ShareSheet : public ViewController {
    Q_OBJECT

public:
    explicit ShareSheet(Image image);
    ~ShareSheet() override;

    const Image& image() const { return image_; }
    Button* saveButton() const { return save_; }
    Button* copyButton() const { return copy_; }
    Button* cancelButton() const { return cancel_; }
    View* sheet() const { return sheet_; }

    /// Asks where to save; an empty answer cancels. The program asks with a file dialog; tests
    /// put their own answer here.
    using SavePathChooser = std::function<QString(const QString& suggestedName)>;
    static void setSavePathChooser(SavePathChooser chooser);

    /// Writes the image as PNG; false (with a console line) when it cannot be written.
    bool saveTo(const QString& path) const;
    void copyToClipboard() const;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layoutSheet();
    void saveChosen();

    Image image_;
    View* sheet_ = nullptr;
    ImageView* preview_ = nullptr;
    Button* save_ = nullptr;
    Button* copy_ = nullptr;
    Button* cancel_ = nullptr;
};

} // namespace pellwick
