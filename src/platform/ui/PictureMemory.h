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

    /// At most this many bytes wait to be handed out again; beyond it, memory goes back.
    static constexpr qsizetype kept = 32 * 1024 * 1024;
    /// Bytes waiting now, for tests.
    static qsizetype waiting();
    /// Gives every waiting block back to the system, so that a test starts with none waiting
    /// whatever ran before it.
    static void letGoOfWaiting();
};

} // namespace pellwick
