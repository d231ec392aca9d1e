#pragma once

#include <QFont>
#include <QString>

#include <optional>

namespace pellwick {

/// Fonts by the names the program's code and interface files use. Sizes are in points, and a
/// point is one unit of a view's coordinates.
class Fonts {
public:
    /// Registers the font file at `path` for this process; gives its PostScript name, or nothing
    /// when the file cannot be read as a font. Registering a file again gives the same name.
    static std::optional<QString> registerFile(const QString& path);

    /// The font of that PostScript name ("LMRoman10-BoldItalic", "HelveticaNeue-Light"): a
    /// registered font by that name, otherwise the installed family that the name spells with
    /// the weight and slant of its style part, otherwise the closest the system has.
    static QFont named(const QString& name, qreal size);
    /// The program's plain text font.
    static QFont system(qreal size, QFont::Weight weight = QFont::Normal);

    /// Sets a font's size in points of view coordinates.
    static void setSize(QFont& font, qreal size);
};

} // namespace pellwick
