/*
 * Gathers per-frame timings from a FrameLog that writes into an in-memory stream. Each take
 * flushes the stream, reads only the text added since the last read and adds each frame's
 * processor and wall milliseconds to FrameSamples. finish also counts a frame still awaiting
 * paint, and skip drops what was logged.
 */
#include "LoggedFrames.h"

#include "WindowFrames.h"
#include "platform/ui/FrameLog.h"

#include <QList>
#include <QString>

#include <cstdlib>

namespace pellwick::bench {

LoggedFrames::LoggedFrames()
    : file_(open_memstream(&buffer_, &size_))
    , log_(std::make_unique<FrameLog>(file_)) {}

LoggedFrames::~LoggedFrames() {
    // The log writes to file_, so it goes before the stream is closed and its buffer freed.
    log_.reset();
    std::fclose(file_);
    std::free(buffer_);
}

void LoggedFrames::take(FrameSamples& samples, int firstShowing) {
    std::fflush(file_);
    const QString lines = QString::fromUtf8(buffer_ + read_, qsizetype(size_ - read_));
    read_ = size_;
    // A line a frame: number, start, processor ms, wall ms, …; comments start with #.
    for (const QString& line : lines.split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('#'))
            samples.add(line.section(' ', 2, 2).toDouble(), line.section(' ', 3, 3).toDouble(),
                        firstShowing-- > 0);
}

void LoggedFrames::finish(FrameSamples& samples, int firstShowing) {
    take(samples, firstShowing);
    if (log_->awaitingPaint())
        samples.addUnpainted();
}

void LoggedFrames::skip() {
    FrameSamples ignored;
    take(ignored);
}

} // namespace pellwick::bench
