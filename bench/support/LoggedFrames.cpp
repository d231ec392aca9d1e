#include "LoggedFrames.h"

#include "platform/ui/FrameLog.h"

#include <QList>
#include <QString>

#include <cstdlib>

namespace pellwick::bench {

LoggedFrames::LoggedFrames()
    : file_(open_memstream(&buffer_, &size_))
    , log_(std::make_unique<FrameLog>(file_)) {}

LoggedFrames::~LoggedFrames() {
    log_.reset();
    std::fclose(file_);
    std::free(buffer_);
}

std::vector<double> LoggedFrames::take() {
    std::fflush(file_);
    std::vector<double> cpu;
    const QString lines = QString::fromUtf8(buffer_ + read_, qsizetype(size_ - read_));
    read_ = size_;
    // A line a frame: number, start, processor ms, …; comments start with #.
    for (const QString& line : lines.split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('#'))
            cpu.push_back(line.section(' ', 2, 2).toDouble());
    return cpu;
}

} // namespace pellwick::bench
