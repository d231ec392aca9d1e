#pragma once

#include "platform/Error.h"
#include "platform/ui/Image.h"

#include <QString>

#include <functional>
#include <optional>

namespace pellwick {

/// Picks a picture from disk, standing in for a phone's photo library: a file dialog that
/// shows only pictures, starting in the user's pictures folder. The file is read with the
/// program's picture reader (`readPicture`), with its limits, kept at `keptPicturePixels`,
/// off the main thread: a large photograph takes tenths of a second. The answer comes through
/// exactly one of `picked`, `cancelled` and `unreadable`, on a later turn of the main queue
/// once a file was chosen.
class ImagePicker {
public:
    struct Callbacks {
        /// A file was chosen and is being read: the place to show that something is happening.
        std::function<void()> reading;
        /// The picture, and a copy of it fitted within `shownPixels` to draw in its place.
        std::function<void(const Image& picture, const Image& shown)> picked;
        /// The user closed the dialog without choosing.
        std::function<void()> cancelled;
        /// The chosen file cannot be opened as a picture: not a picture, cut short or too large
        /// (the error of `readPicture` says which).
        std::function<void(const QString& path, const Error& error)> unreadable;
        /// The most pixels the picture is shown in: `picked`'s copy fits them
        /// (`pictureFittedWithin`).
        QSize shownPixels;
    };

    /// Where a path comes from: the file dialog, or what tests put in its place. No value means
    /// the user cancelled.
    using Chooser = std::function<std::optional<QString>()>;

    /// Whether pictures can be picked at all (a display for the dialog, or a chooser set).
    static bool isAvailable();
    /// Asks for a picture and answers through `callbacks`.
    static void pick(const Callbacks& callbacks);

    /// Puts `chooser` in place of the file dialog until the returned guard goes away.
    class ScopedChooser {
    public:
        explicit ScopedChooser(Chooser chooser);
        ~ScopedChooser();
        ScopedChooser(const ScopedChooser&) = delete;
        ScopedChooser& operator=(const ScopedChooser&) = delete;

    private:
        Chooser previous_;
    };

    /// The name filter of the dialog: every picture format Qt reads here.
    static QString nameFilter();
};

} // namespace pellwick
