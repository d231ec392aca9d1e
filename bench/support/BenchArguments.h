#pragma once

#include <QStringList>

namespace pellwick::bench {

/// The program's own arguments, left after Google Benchmark has taken its flags.
const QStringList& arguments();

/// Declares, at namespace scope in a benchmark program, the arguments it takes, e.g.
/// `const ArgumentsUsage usage("[FORMULAS-FILE]");`. A program without one refuses arguments.
struct ArgumentsUsage {
    explicit ArgumentsUsage(const char* usage);
};

} // namespace pellwick::bench
