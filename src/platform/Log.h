#pragma once

#include <QString>
#include <QStringList>

namespace pellwick {

/// Writes one line of diagnostics to the console (stderr). Safe from any thread. Callers never
/// pass secrets (application keys, credentials) to it.
void logLine(const QString& line);

/// Records every line logged while it exists, on any thread, for tests to inspect. Lines are
/// still written to the console. Captures may nest; each sees the lines logged during its life.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    /// True when some captured line contains `text`.
    bool contains(const QString& text) const;
    void clear();

private:
    friend void logLine(const QString& line);
    void append(const QString& line);
    QStringList lines_;
};

} // namespace pellwick
