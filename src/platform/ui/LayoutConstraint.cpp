#include "platform/ui/LayoutConstraint.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace pellwick {

namespace {

bool isHorizontal(LayoutAttribute a) {
    switch (a) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Right:
    case LayoutAttribute::Leading:
    case LayoutAttribute::Trailing:
    case LayoutAttribute::Width:
    case LayoutAttribute::CenterX:
        return true;
    default:
        return false;
    }
}

// The four kinds of value on one axis.
enum class Kind { Start, End, Center, Size };

Kind kindOf(LayoutAttribute a) {
    switch (a) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Leading:
    case LayoutAttribute::Top:
        return Kind::Start;
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing:
    case LayoutAttribute::Bottom:
        return Kind::End;
    case LayoutAttribute::CenterX:
    case LayoutAttribute::CenterY:
        return Kind::Center;
    default:
        return Kind::Size;
    }
}

// The value of one kind of attribute of a span that starts at `start` and is `size` long.
qreal valueAt(Kind k, qreal start, qreal size) {
    switch (k) {
    case Kind::Start:
        return start;
    case Kind::End:
        return start + size;
    case Kind::Center:
        return start + size / 2;
    case Kind::Size:
        return size;
    }
    return 0;
}

// What is known of one view along one axis: up to two values fix it.
struct Axis {
    std::array<std::optional<qreal>, 4> values;
    bool fixed = false; // start and size are final
    qreal start = 0, size = 0;

    int count() const {
        return int(std::count_if(values.begin(), values.end(), [](auto& v) { return bool(v); }));
    }
    bool has(Kind k) const { return bool(values[size_t(k)]); }
    void set(Kind k, qreal v) { values[size_t(k)] = v; }

    // Works out start and size once two values are known; `fallbackSize` fills in for one.
    void settle(qreal fallbackStart, qreal fallbackSize) {
        auto v = [&](Kind k) { return *values[size_t(k)]; };
        if (has(Kind::Size))
            size = v(Kind::Size);
        else if (has(Kind::Start) && has(Kind::End))
            size = v(Kind::End) - v(Kind::Start);
        else if (has(Kind::Start) && has(Kind::Center))
            size = 2 * (v(Kind::Center) - v(Kind::Start));
        else if (has(Kind::End) && has(Kind::Center))
            size = 2 * (v(Kind::End) - v(Kind::Center));
        else
            size = fallbackSize;
        if (has(Kind::Start))
            start = v(Kind::Start);
        else if (has(Kind::End))
            start = v(Kind::End) - size;
        else if (has(Kind::Center))
            start = v(Kind::Center) - size / 2;
        else
            start = fallbackStart;
        fixed = true;
    }
    qreal value(Kind k) const { return valueAt(k, start, size); }
};

struct Placement {
    Axis x, y;
    Axis& axis(LayoutAttribute a) { return isHorizontal(a) ? x : y; }
};

} // namespace

LayoutConstraint::LayoutConstraint(View* first, LayoutAttribute firstAttribute,
                                   LayoutRelation relation, View* second,
                                   LayoutAttribute secondAttribute, qreal multiplier,
                                   qreal constant)
    : first_(first)
    , firstAttribute_(firstAttribute)
    , relation_(relation)
    , second_(second)
    , secondAttribute_(second ? secondAttribute : LayoutAttribute::NotAnAttribute)
    , multiplier_(multiplier == 0 && second ? 1 : multiplier)
    , constant_(constant) {}

void LayoutConstraint::relayout() {
    for (View* v : {owner_.data(), first_.data(), second_.data()}) {
        if (!v)
            continue;
        v->setNeedsLayout();
        if (v->superview())
            v->superview()->setNeedsLayout();
    }
}

void LayoutConstraint::setConstant(qreal constant) {
    if (constant == constant_)
        return;
    constant_ = constant;
    relayout();
}

void LayoutConstraint::setPriority(float priority) {
    priority_ = std::clamp(priority, 1.0f, required);
    relayout();
}

void LayoutConstraint::setActive(bool active) {
    if (active == isActive())
        return;
    if (!active) {
        relayout();
        setParent(nullptr);
        owner_ = nullptr;
        return;
    }
    // The closest view that holds both items.
    View* owner = first_;
    if (second_)
        while (owner && owner != second_ && !second_->isDescendantOf(owner))
            owner = owner->superview();
    if (!owner) {
        qWarning("a layout constraint between views without a common ancestor is ignored");
        return;
    }
    addConstraint(owner, this);
}

void addConstraint(View* owner, LayoutConstraint* constraint) {
    if (!owner || !constraint)
        return;
    constraint->setParent(owner);
    constraint->owner_ = owner;
    constraint->relayout();
}

void removeConstraint(View* owner, LayoutConstraint* constraint) {
    if (!owner || !constraint || constraint->owner() != owner)
        return;
    constraint->relayout();
    delete constraint;
}

std::vector<LayoutConstraint*> constraints(const View* view) {
    std::vector<LayoutConstraint*> out;
    if (!view)
        return out;
    for (QObject* child : view->children())
        if (auto* c = qobject_cast<LayoutConstraint*>(child))
            out.push_back(c);
    return out;
}

void LayoutConstraint::solve(View* view) {
    // The constraints that can move a subview of `view`: those installed on it and on its
    // subviews.
    std::vector<LayoutConstraint*> all = constraints(view);
    for (View* sub : view->subviews())
        for (LayoutConstraint* c : constraints(sub))
            all.push_back(c);
    auto movable = [&](const View* v) { return v && v->superview() == view; };
    // A view further down is placed by its own superview's pass, after this one, and in that
    // superview's coordinates: its edges and centre say nothing about where this pass should
    // put the subviews. Its size does (a container that grows with a table inside it).
    auto placedDeeper = [&](const View* v, LayoutAttribute attribute) {
        return v && v != view && !movable(v) && v->isDescendantOf(view) &&
               attribute != LayoutAttribute::Width && attribute != LayoutAttribute::Height;
    };
    std::erase_if(all, [&](LayoutConstraint* c) {
        return !c->first_ || placedDeeper(c->first_, c->firstAttribute_) ||
               placedDeeper(c->second_, c->secondAttribute_) ||
               (c->second_ == nullptr) !=
                   (c->secondAttribute_ == LayoutAttribute::NotAnAttribute) ||
               (!movable(c->first_) && !movable(c->second_));
    });
    if (all.empty())
        return;
    std::stable_sort(all.begin(), all.end(),
                     [](const LayoutConstraint* a, const LayoutConstraint* b) {
                         return a->priority_ > b->priority_;
                     });

    std::map<View*, Placement> placed;
    for (LayoutConstraint* c : all)
        for (View* v : {c->first_.data(), c->second_.data()})
            if (movable(v))
                placed[v];

    // The value of an attribute of a view that is not being placed here, in `view`'s
    // coordinates.
    auto outside = [&](View* v, LayoutAttribute a) -> std::optional<qreal> {
        // A scroll view's own edges are those of its content, whatever the offset.
        const QRectF own = qobject_cast<ScrollView*>(view)
                               ? QRectF(QPointF(0, 0), view->bounds().size())
                               : view->bounds();
        const QRectF r = v == view ? own : v->convertRectTo(v->bounds(), view);
        const bool h = isHorizontal(a);
        const qreal start = h ? r.left() : r.top(), size = h ? r.width() : r.height();
        return valueAt(kindOf(a), start, size);
    };
    auto known = [&](View* v, LayoutAttribute a) -> std::optional<qreal> {
        if (!v)
            return 0.0;
        auto it = placed.find(v);
        if (it == placed.end())
            return outside(v, a);
        const Axis& axis = it->second.axis(a);
        if (!axis.fixed)
            return std::nullopt;
        return axis.value(kindOf(a));
    };
    auto apply = [&](View* v, LayoutAttribute a, qreal value) {
        Axis& axis = placed[v].axis(a);
        const Kind k = kindOf(a);
        if (axis.fixed || axis.has(k) || axis.count() >= 2)
            return false;
        // Sizes are measured in the view's own units; a size alone never fixes the position.
        axis.set(k, k == Kind::Size ? std::max(0.0, value) : value);
        if (axis.count() == 2) {
            const QRectF f = v->frame();
            axis.settle(isHorizontal(a) ? f.left() : f.top(),
                        isHorizontal(a) ? v->bounds().width() : v->bounds().height());
        }
        return true;
    };

    std::vector<bool> used(all.size(), false);
    auto round = [&] {
        bool progress = false;
        for (size_t i = 0; i < all.size(); ++i) {
            LayoutConstraint* c = all[i];
            if (used[i] || c->relation_ != LayoutRelation::Equal)
                continue;
            if (movable(c->first_) && !placed[c->first_].axis(c->firstAttribute_).fixed) {
                if (auto rhs = known(c->second_, c->secondAttribute_)) {
                    const qreal value = (c->second_ ? c->multiplier_ * *rhs : 0) + c->constant_;
                    used[i] = true;
                    progress |= apply(c->first_, c->firstAttribute_, value);
                }
            } else if (movable(c->second_) && !placed[c->second_].axis(c->secondAttribute_).fixed) {
                if (auto lhs = known(c->first_, c->firstAttribute_)) {
                    const qreal value = (*lhs - c->constant_) / c->multiplier_;
                    used[i] = true;
                    progress |= apply(c->second_, c->secondAttribute_, value);
                }
            }
        }
        return progress;
    };
    // Solve what follows from fixed values; when stuck, let a half-known axis keep its current
    // size (or position) and go on.
    for (int guard = 0; guard < 64; ++guard) {
        while (round()) {
        }
        bool settled = false;
        for (auto& [v, p] : placed)
            for (Axis* axis : {&p.x, &p.y})
                if (!axis->fixed && axis->count() == 1 && !settled) {
                    const bool h = axis == &p.x;
                    const QRectF f = v->frame();
                    axis->settle(h ? f.left() : f.top(),
                                 h ? v->bounds().width() : v->bounds().height());
                    settled = true;
                }
        if (!settled)
            break;
    }

    // Inequalities on sizes and edges clamp what the equalities gave.
    for (LayoutConstraint* c : all) {
        if (c->relation_ == LayoutRelation::Equal || !movable(c->first_))
            continue;
        Axis& axis = placed[c->first_].axis(c->firstAttribute_);
        if (!axis.fixed) {
            const QRectF f = c->first_->frame();
            const bool h = isHorizontal(c->firstAttribute_);
            axis.settle(h ? f.left() : f.top(), h ? f.width() : f.height());
        }
        const auto rhs = known(c->second_, c->secondAttribute_);
        if (!rhs)
            continue;
        const qreal bound = (c->second_ ? c->multiplier_ * *rhs : 0) + c->constant_;
        const Kind k = kindOf(c->firstAttribute_);
        const qreal now = axis.value(k);
        const bool violated =
            c->relation_ == LayoutRelation::LessThanOrEqual ? now > bound : now < bound;
        if (!violated)
            continue;
        if (k == Kind::Size)
            axis.size = std::max(0.0, bound);
        else
            axis.start += bound - now;
    }

    for (auto& [v, p] : placed) {
        if (!p.x.fixed && !p.y.fixed)
            continue;
        const QRectF f = v->frame();
        const qreal x = p.x.fixed ? p.x.start : f.left(), w = p.x.fixed ? p.x.size : f.width();
        const qreal y = p.y.fixed ? p.y.start : f.top(), h = p.y.fixed ? p.y.size : f.height();
        // Bounds and centre, so that a view's own transform stays as it is.
        QRectF b = v->bounds();
        b.setSize(QSizeF(w, h));
        v->setBounds(b);
        v->setCenter(QPointF(x + w / 2, y + h / 2));
    }
}

} // namespace pellwick
