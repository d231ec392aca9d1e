#pragma once

#include "platform/ui/Image.h"

#include <QString>

#include <optional>

namespace pellwick {

/// A folder of resources: the program's own folder (the main bundle) or a "<name>.bundle" folder
/// inside it. Resources are found by name and type; images by name alone.
class Bundle {
public:
    explicit Bundle(QString path);

    /// The folder beside the program that holds its resources.
    static Bundle main();
    /// Points the main bundle elsewhere (tests); an empty path goes back to the program's folder.
    static void setMainPath(const QString& path);

    const QString& path() const { return path_; }

    /// The bundle "<name>.<extension>" inside this one, if that folder exists.
    std::optional<Bundle> bundle(const QString& name,
                                 const QString& extension = QStringLiteral("bundle")) const;
    /// The path of the file "<name>.<type>" (type may be empty), or an empty string.
    QString pathForResource(const QString& name, const QString& type) const;

    /// The image of that name: "<name>@<scale>x.png" at the screen's scale or the nearest
    /// other, then "<name>.png", then "<name>.svg" drawn at the screen's scale. An unknown name
    /// gives a null image. Images are read once and kept.
    Image image(const QString& name) const;

    /// The scale at which images are chosen and SVGs drawn: the primary screen's, at least 1.
    static int screenScale();

private:
    QString path_;
};

/// The image of that name from the main bundle.
Image imageNamed(const QString& name);

} // namespace pellwick
