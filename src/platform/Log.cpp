/*
 * Writes each diagnostic line to stderr and hands a copy to every live LogCapture, all under one
 * process-wide mutex. Captures register on construction and unregister on destruction under that
 * same mutex, so logLine never reaches a capture while it is being destroyed.
 */
#include "platform/Log.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace pellwick {

namespace {

// One lock for the console and the captures, so lines never interleave.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}

} // namespace

void logLine(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::lock_guard lock(logMutex());
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    for (LogCapture* capture : captures())
        capture->append(line);
}

LogCapture::LogCapture() {
    std::lock_guard lock(logMutex());
    captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex());
    auto& list = captures();
    // Erases every pointer equal to this one; the constructor adds each capture once, so one entry
    // goes.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

QStringList LogCapture::lines() const {
    std::lock_guard lock(logMutex());
    return lines_;
}

bool LogCapture::contains(const QString& text) const {
    const QStringList all = lines();
    return std::any_of(all.begin(), all.end(),
                       [&](const QString& line) { return line.contains(text); });
}

void LogCapture::clear() {
    std::lock_guard lock(logMutex());
    lines_.clear();
}

// Takes no lock, because logLine already holds the log mutex when it calls this.
void LogCapture::append(const QString& line) {
    lines_.append(line);
}

} // namespace pellwick
