/*
 * Finds resource folders and files by name, and loads images at the screen's scale. Bundle::image
 * first checks a process-wide cache, keyed by folder, name and scale and guarded by a mutex. On a
 * miss it asks loadImage, which tries scaled PNGs in order of preference, then a plain PNG or JPG,
 * then renders an SVG. The main bundle is the program's folder unless setMainPath has stored an
 * override.
 */
#include "platform/ui/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <cmath>

namespace pellwick {

namespace {

QString& mainPathOverride() {
    // An empty string here means no override is set.
    static QString path;
    return path;
}

Image renderSvg(const QString& path, int scale) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSize size = renderer.defaultSize();
    if (size.isEmpty())
        return {};
    // Draws at the SVG's default size times the scale; the scale travels with the bitmap into
    // Image.
    QImage bitmap(size * scale, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    renderer.render(&painter);
    painter.end();
    return Image(std::move(bitmap), scale);
}

Image loadImage(const QDir& dir, const QString& name, int screen) {
    // Scales in order of preference: the screen's, then larger ones, then smaller ones.
    QList<int> scales{screen};
    // With screen scale 2 the order is 2, 3, 1; with 3 it is 3, 2, 1; with 1 it is 1, 2, 3.
    for (int s = screen + 1; s <= 3; ++s)
        scales.append(s);
    for (int s = screen - 1; s >= 1; --s)
        scales.append(s);
    for (int s : scales) {
        QStringList files{QStringLiteral("%1@%2x.png").arg(name).arg(s)};
        // Unscaled files count as scale 1, so on a 2x screen they are tried only after @2x, @3x
        // and @1x.
        if (s == 1)
            files << name + QStringLiteral(".png") << name + QStringLiteral(".jpg");
        for (const QString& file : files)
            if (QFileInfo::exists(dir.filePath(file)))
                return Image::fromFile(dir.filePath(file));
    }
    const QString svg = dir.filePath(name + QStringLiteral(".svg"));
    // The SVG is tried only when no raster file of any scale exists.
    if (QFileInfo::exists(svg))
        return renderSvg(svg, screen);
    return {};
}

} // namespace

Bundle::Bundle(QString path)
    : path_(std::move(path)) {}

Bundle Bundle::main() {
    const QString& path = mainPathOverride();
    return Bundle(path.isEmpty() ? QCoreApplication::applicationDirPath() : path);
}

void Bundle::setMainPath(const QString& path) {
    mainPathOverride() = path;
}

std::optional<Bundle> Bundle::bundle(const QString& name, const QString& extension) const {
    const QString path = QDir(path_).filePath(name + u'.' + extension);
    // Only an existing folder counts; a plain file of that name gives nothing.
    if (!QFileInfo(path).isDir())
        return std::nullopt;
    return Bundle(path);
}

QString Bundle::pathForResource(const QString& name, const QString& type) const {
    if (name.isEmpty())
        return {};
    const QString path = QDir(path_).filePath(type.isEmpty() ? name : name + u'.' + type);
    return QFileInfo(path).isFile() ? path : QString();
}

int Bundle::screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Fractional ratios round up, so 1.25 gives 2; no primary screen gives 1.
    return screen ? std::max(1, int(std::ceil(screen->devicePixelRatio()))) : 1;
}

Image Bundle::image(const QString& name) const {
    // A name is a plain file name in this folder; anything that would leave it finds nothing.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
        return {};
    static QMutex mutex;
    static QHash<QString, Image> cache;
    const int scale = screenScale();
    // The scale is part of the key, so a change of screen scale loads the image again rather than
    // reusing the old one.
    const QString key = QStringLiteral("%1\n%2\n%3").arg(path_, name).arg(scale);
    {
        QMutexLocker lock(&mutex);
        if (auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
    }
    // The lock is released while loading, so two threads may load the same image; the later insert
    // replaces the earlier.
    Image image = loadImage(QDir(path_), name, scale);
    // Null results are not cached, so a missing name searches the disk on every call.
    if (!image.isNull()) {
        QMutexLocker lock(&mutex);
        cache.insert(key, image);
    }
    return image;
}

Image imageNamed(const QString& name) {
    return Bundle::main().image(name);
}

} // namespace pellwick
