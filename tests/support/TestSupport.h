#pragma once

#include <QString>

#include <functional>

namespace pellwick::test {

/// Processes events until `done` holds or `timeoutMs` of real time has passed; returns `done()`.
/// For waiting on real I/O (sockets, threads) only: time inside the program is stepped with the
/// manual clock instead.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 10000);

/// The path of a fixture file beside the tests of a folder.
QString fixturePath(const char* testDataDir, const QString& name);

} // namespace pellwick::test
