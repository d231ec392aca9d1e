/*
 * A reusable table row view that clips its contents to its bounds. It resets selection, alpha and
 * transform when it is handed out again, and while selected it swaps its background to a selection
 * colour.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/ClassRegistry.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(TableViewCell);

TableViewCell::TableViewCell(const QRectF& frame)
    : View(frame) {
    setClipsToBounds(true);
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::prepareForReuse() {
    // Deselecting first restores the normal background, so a reused cell never starts out in the
    // selected colour.
    setSelected(false, false);
    setAlpha(1);
    setAffineTransform(QTransform());
}

void TableViewCell::setSelected(bool selected, bool) {
    if (selected == selected_)
        return;
    selected_ = selected;
    // With no selected colour set, only the flag changes and the background is left alone.
    if (!selectedColor_.isValid())
        return;
    if (selected) {
        // The current background is saved on each selection so that deselecting can put it back.
        normalColor_ = backgroundColor();
        setBackgroundColor(selectedColor_);
    } else {
        setBackgroundColor(normalColor_);
    }
}

double TableViewCell::heightForWidth(double) {
    return frame().height();
}

} // namespace pellwick
