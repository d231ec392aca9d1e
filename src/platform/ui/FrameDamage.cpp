#include "platform/ui/FrameDamage.h"

#include "platform/ui/Layer.h"
#include "platform/ui/LayerRenderer.h"

#include <algorithm>

namespace pellwick {

QRegion FrameDamage::collect(const std::vector<const Layer*>& roots, const QTransform& device) {
    changed_ = false;
    QRegion damage;
    for (auto& [layer, drawn] : drawn_)
        drawn.seen = false;
    for (const Layer* root : roots)
        if (root)
            visit(*root, LayerRenderer::placed(*root, device), damage);
    // Layers that went away (or are hidden now) leave their pixels to be drawn again.
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        damage |= it->second.subtree;
        it = drawn_.erase(it);
    }
    return damage;
}

QRect FrameDamage::visit(const Layer& layer, const QTransform& toDevice, QRegion& damage) {
    if (layer.isHidden() || layer.presentedOr("opacity", layer.opacity()) <= 0)
        return {};
    const QRect own = LayerRenderer::ownDrawingIn(layer, toDevice);
    QRect subtree = own;
    for (const auto& sub : layer.sublayers())
        subtree |= visit(*sub, LayerRenderer::placed(*sub, toDevice), damage);

    // A change of the layer (or of its mask) can change all it draws, its sublayers included:
    // their opacity, clipping and shadow come from it. A running animation changes it at
    // every frame; one that has ended changed it once, when it ended.
    const quint64 version = LayerRenderer::changeVersion(layer);
    auto [it, added] = drawn_.try_emplace(&layer);
    Drawn& drawn = it->second;
    if (added || drawn.version != version || layer.isAnimating() ||
        (layer.mask() && layer.mask()->isAnimating())) {
        damage |= drawn.subtree;
        damage |= subtree;
    } else if (drawn.own != own) {
        damage |= drawn.own;
        damage |= own;
    }
    drawn.version = version;
    drawn.own = own;
    drawn.subtree = subtree;
    drawn.seen = true;
    return subtree;
}

} // namespace pellwick
