#pragma once

#include "platform/ui/InterfaceObject.h"
#include "platform/ui/View.h"

#include <QString>

namespace pellwick {

/// One row of a table. Cells are reused: a cell that scrolls out of sight goes back to the
/// table's pool under its reuse identifier and is handed out again for another row.
class TableViewCell : public View, public InterfaceObject {
    Q_OBJECT
    Q_PROPERTY(QString reuseIdentifier READ reuseIdentifier WRITE setReuseIdentifier)
    Q_PROPERTY(QColor selectedBackgroundColor READ selectedBackgroundColor WRITE
                   setSelectedBackgroundColor)

public:
    explicit TableViewCell(const QRectF& frame = {});
    ~TableViewCell() override;

    const QString& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const QString& identifier) { reuseIdentifier_ = identifier; }
    /// Called before the cell is handed out again.
    virtual void prepareForReuse();

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    QColor selectedBackgroundColor() const { return selectedColor_; }
    void setSelectedBackgroundColor(const QColor& color) { selectedColor_ = color; }

    /// The height the row needs at `width`; the base keeps the cell's own height.
    virtual double heightForWidth(double width);

private:
    QString reuseIdentifier_;
    QColor selectedColor_;
    QColor normalColor_;
    bool selected_ = false;
};

} // namespace pellwick
