#pragma once

#include <QtGlobal>

namespace pellwick {

/// Stops the program with a message naming `where` when called off the main thread. Views,
/// layers and animations belong to the main thread; a debug or test build checks every entry
/// to them, a release build checks nothing.
void requireMainThread(const char* where);

} // namespace pellwick

#ifdef PELLWICK_MAIN_THREAD_CHECKS
#define PELLWICK_MAIN_THREAD_ONLY() ::pellwick::requireMainThread(Q_FUNC_INFO)
#else
#define PELLWICK_MAIN_THREAD_ONLY() ((void)0)
#endif
