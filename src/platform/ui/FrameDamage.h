#pragma once

#include <QRect>
#include <QRegion>
#include <QTransform>

#include <unordered_map>
#include <vector>

namespace pellwick {

class Layer;

/// Finds what changed on screen between two frames: the pixels that layers covered or cover
/// now where a layer changed, moved, appeared or went away. It remembers, per layer, where it
/// was drawn and which change it was drawn at.
class FrameDamage {
public:
    /// The pixels to draw again since the last call, for layer trees drawn through `device`
    /// (layer points to pixels). Everything is damaged on the first call.
    QRegion collect(const std::vector<const Layer*>& roots, const QTransform& device);
    /// Where `layer` and its sublayers fell in the last collection, if it was drawn.
    const QRect* drawnArea(const Layer* layer) const {
        const auto it = drawn_.find(layer);
        return it == drawn_.end() ? nullptr : &it->second.subtree;
    }
    /// Forgets every layer, so the next collection damages everything drawn.
    void reset() {
        drawn_.clear();
        changed_ = true;
    }
    /// Notes that something in the layer trees changed, so the next collection may find damage.
    void noteChange() { changed_ = true; }
    /// False when nothing changed since the last collection, which would then find no damage.
    bool mayHaveChanged() const { return changed_; }

private:
    struct Drawn {
        quint64 version = 0;
        QRect own;     // the layer's own drawing, in pixels
        QRect subtree; // with its sublayers
        bool seen = false;
    };
    QRect visit(const Layer& layer, const QTransform& toDevice, QRegion& damage);

    std::unordered_map<const Layer*, Drawn> drawn_;
    bool changed_ = true;
};

} // namespace pellwick
