#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

namespace pellwick {

class View;

enum class LayoutAttribute {
    NotAnAttribute = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Leading = 5,
    Trailing = 6,
    Width = 7,
    Height = 8,
    CenterX = 9,
    CenterY = 10,
};

enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

/// One linear relation between two views' edges, centres or sizes:
///   first.attribute (relation) multiplier * second.attribute + constant
/// or, without a second item, first.attribute (relation) constant. A constraint is installed
/// on a view (which owns it) and takes part in the layout of that view's subviews and of the
/// view itself in its superview. Constraints of lower priority give way where they conflict;
/// the constant and the priority may change at any time.
class LayoutConstraint : public QObject {
    Q_OBJECT

public:
    static constexpr float required = 1000;

    LayoutConstraint(View* first, LayoutAttribute firstAttribute, LayoutRelation relation,
                     View* second, LayoutAttribute secondAttribute, qreal multiplier = 1,
                     qreal constant = 0);

    View* firstItem() const { return first_; }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutRelation relation() const { return relation_; }
    View* secondItem() const { return second_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    qreal multiplier() const { return multiplier_; }

    qreal constant() const { return constant_; }
    void setConstant(qreal constant);
    float priority() const { return priority_; }
    void setPriority(float priority);
    /// Installed on a view; set active installs it on the closest view holding both items.
    /// An active constraint belongs to the view it is installed on; deactivating hands it back
    /// to the caller, who deletes it or activates it again.
    bool isActive() const { return owner_ != nullptr; }
    void setActive(bool active);
    View* owner() const { return owner_; }

    /// Places the subviews of `view` (and any other views its constraints tie to it) that
    /// constraints govern. The base layout pass of every view runs it.
    static void solve(View* view);

private:
    friend void addConstraint(View* owner, LayoutConstraint* constraint);
    friend void removeConstraint(View* owner, LayoutConstraint* constraint);
    void relayout();

    QPointer<View> first_;
    LayoutAttribute firstAttribute_;
    LayoutRelation relation_;
    QPointer<View> second_;
    LayoutAttribute secondAttribute_;
    qreal multiplier_;
    qreal constant_;
    float priority_ = required;
    QPointer<View> owner_;
};

/// Installs `constraint` on `owner`, which takes ownership of it.
void addConstraint(View* owner, LayoutConstraint* constraint);
/// Uninstalls and deletes it.
void removeConstraint(View* owner, LayoutConstraint* constraint);
/// The constraints installed on `view`, in the order they were added.
std::vector<LayoutConstraint*> constraints(const View* view);

} // namespace pellwick
