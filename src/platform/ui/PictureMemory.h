#pragma once

#include <QImage>
#include <QSize>

namespace pellwick {

/// Memory for the pictures layers keep, given back when a picture goes and handed out again for
/// the next one of about its size. Pictures come and go with screens, fades and pages; fresh
/// memory costs a page fault every 4 KB as it is first touched, which on a screen's first frame
/// adds up to milliseconds.
class PictureMemory {
public:
    /// A transparent premultiplied picture of `size` pixels.
    static QImage transparent(const QSize& size);
    /// An opaque picture of `size` pixels, in the window's own format, for a user that paints
    /// over all of it that it shows opaquely: it may hold anything beforehand.
    static QImage opaque(const QSize& size);

    /// At most this many bytes wait to be handed out again; beyond it, memory goes back.
    static constexpr qsizetype kept = 32 * 1024 * 1024;
    /// Bytes waiting now, for tests.
    static qsizetype waiting();
    /// Memory touched ahead of need, so that a screen's first frame draws into memory that
    /// costs no more than drawing: about what a few screens' pictures take, made again by a
    /// thread of its own as it is handed out. Pictures from this many bytes up take it.
    static constexpr qsizetype warmAhead = 24 * 1024 * 1024;
    static constexpr qsizetype warmFrom = 64 * 1024;
    /// Bytes touched ahead and not yet handed out, for tests.
    static qsizetype warmWaiting();
    /// Gives every waiting block back to the system, so that a test starts with none waiting
    /// whatever ran before it.
    static void letGoOfWaiting();
};

} // namespace pellwick
