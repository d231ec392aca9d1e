#pragma once

#include <QGuiApplication>
#include <QStringList>

#include <memory>

namespace pellwick::tools {

/// What a tool that typesets into picture files starts with: a GUI application that draws
/// without a screen, and the arguments after the program's name.
class TypesettingTool {
public:
    /// Prints "usage: " and `usage` to stderr when no arguments are given.
    TypesettingTool(int& argc, char** argv, const char* usage);

    /// The arguments after the program's name; empty when the usage was printed.
    const QStringList& arguments() const { return arguments_; }

private:
    std::unique_ptr<QGuiApplication> app_;
    QStringList arguments_;
};

} // namespace pellwick::tools
