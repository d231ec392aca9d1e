// The layout of enclosures: boxes, cancels, phantoms, smashes, laps, raised and centred boxes,
// strikes and bars, and amsmath's modulo.
#include "typeset/ListBuilder.h"

#include <algorithm>
#include <iterator>

namespace pellwick::typesetting {

using MC = MathConstant;

DisplayPtr ListBuilder::makeEnclosure(const EnclosureAtom& atom) {
    using K = EnclosureKind;
    const MathFont& f = font();
    auto inner = sublist(atom.innerList(), m_style);
    auto result = std::make_unique<InnerDisplay>();
    const double width = inner->width(), ascent = inner->ascent(), descent = inner->descent();
    // LaTeX's \fboxsep and \fboxrule at 10pt: 3pt and 0.4pt.
    const double pad = 0.3 * f.size(), rule = 0.04 * f.size();
    auto colour = [](const QString& name, const QColor& otherwise) {
        const QColor c = QColor::fromString(name);
        return c.isValid() ? c : otherwise;
    };
    switch (atom.kind()) {
    case K::Box:
    case K::ColorBox:
    case K::FrameColorBox: {
        const double frame = atom.kind() == K::ColorBox ? 0 : rule;
        const double edge = pad + frame;
        const QRectF outer(0, -descent - edge, width + 2 * edge, ascent + descent + 2 * edge);
        result->setInner(std::move(inner), {edge, 0});
        if (atom.kind() != K::Box)
            result->addFill(outer.adjusted(frame, frame, -frame, -frame),
                            colour(atom.background(), Qt::transparent));
        if (frame > 0) {
            const QRectF sides[] = {
                {outer.x(), outer.y(), frame, outer.height()},
                {outer.right() - frame, outer.y(), frame, outer.height()},
                {outer.x(), outer.y(), outer.width(), frame},
                {outer.x(), outer.bottom() - frame, outer.width(), frame},
            };
            for (const QRectF& side : sides) {
                if (atom.kind() == K::Box)
                    result->addBar(side);
                else
                    result->addFill(side, colour(atom.frame(), Qt::black));
            }
        }
        result->finish();
        result->setWidth(outer.width());
        result->setAscent(outer.bottom());
        result->setDescent(-outer.y());
        return result;
    }
    case K::Cancel:
    case K::BackCancel:
    case K::CrossCancel: {
        // As the cancel package draws them, the strokes reach past the box above and below, so
        // that one across a single letter does not lie along the letter's own diagonal. The box
        // stays the content's.
        const double top = ascent + 0.2 * f.size(), bottom = -descent - 0.2 * f.size();
        result->setInner(std::move(inner), {0, 0});
        if (atom.kind() != K::BackCancel)
            result->addStroke(QLineF(0, bottom, width, top), rule);
        if (atom.kind() != K::Cancel)
            result->addStroke(QLineF(0, top, width, bottom), rule);
        result->finish();
        return result;
    }
    case K::Phantom:
    case K::HorizontalPhantom:
    case K::VerticalPhantom: {
        // The room of the list, with nothing drawn in it.
        auto room = std::make_unique<MathListDisplay>();
        room->setWidth(atom.kind() == K::VerticalPhantom ? 0 : width);
        room->setAscent(atom.kind() == K::HorizontalPhantom ? 0 : ascent);
        room->setDescent(atom.kind() == K::HorizontalPhantom ? 0 : descent);
        result->setInner(std::move(room), {0, 0});
        result->finish();
        return result;
    }
    case K::Pod:
    case K::ParenthesizedMod:
    case K::Mod: {
        // As amsmath sets them: off by 18mu in a display and by less in text, "mod" upright,
        // 6mu before the argument.
        struct Form {
            K kind;
            double textSpace; // mu
            QStringView before, after;
            double gap; // mu
        };
        static constexpr Form forms[] = {
            {K::Pod, 8, u"(", u")", 0},
            {K::ParenthesizedMod, 8, u"(mod", u")", 6},
            {K::Mod, 12, u"mod", u"", 6},
        };
        const Form& form =
            *std::find_if(std::begin(forms), std::end(forms),
                          [&](const Form& candidate) { return candidate.kind == atom.kind(); });
        double x = (m_style.style == LineStyle::Display ? 18 : form.textSpace) * f.mu();
        auto before = makeText(form.before, FontStyle::Roman);
        const double beforeWidth = before->width();
        result->addMiddle(std::move(before), {x, 0});
        x += beforeWidth + form.gap * f.mu();
        result->setInner(std::move(inner), {x, 0});
        if (!form.after.isEmpty())
            result->addMiddle(makeText(form.after, FontStyle::Roman), {x + width, 0});
        result->finish();
        return result;
    }
    case K::Smash:
    case K::SmashTop:
    case K::SmashBottom:
        result->setInner(std::move(inner), {0, 0});
        result->finish();
        if (atom.kind() != K::SmashBottom)
            result->setAscent(0);
        if (atom.kind() != K::SmashTop)
            result->setDescent(0);
        return result;
    case K::RightLap:
    case K::LeftLap:
    case K::CenterLap: {
        // No width: the list overlaps what follows it, what precedes it, or both.
        const double x = atom.kind() == K::RightLap  ? 0
                         : atom.kind() == K::LeftLap ? -width
                                                     : -width / 2;
        result->setInner(std::move(inner), {x, 0});
        result->finish();
        result->setWidth(0);
        return result;
    }
    case K::Raise:
        result->setInner(std::move(inner), {0, atom.amount() * f.size()});
        result->finish();
        result->setWidth(width);
        return result;
    case K::VerticalCenter:
        // Its middle on the axis.
        result->setInner(std::move(inner), {0, f.axisHeight() - (ascent - descent) / 2});
        result->finish();
        return result;
    case K::InnerClass:
        result->setInner(std::move(inner), {0, 0});
        result->finish();
        return result;
    case K::StrikeOut: {
        // As ulem's \sout: a rule 0.55ex above the baseline, as thick as a frame's.
        const double ex = 0.431 * f.size();
        result->setInner(std::move(inner), {0, 0});
        result->addBar(QRectF(0, 0.55 * ex - rule / 2, width, rule));
        result->finish();
        return result;
    }
    case K::UnderBar: {
        // \underline of the list as if it had no depth: the bar crosses descenders.
        const double thickness = f.constant(MC::UnderbarRuleThickness);
        const double y = -(f.constant(MC::UnderbarVerticalGap) + thickness);
        result->setInner(std::move(inner), {0, 0});
        result->addBar(QRectF(0, y, width, thickness));
        result->finish();
        result->setDescent(std::max(descent, -y + f.constant(MC::UnderbarExtraDescender)));
        return result;
    }
    case K::ActuarialAngle: {
        // A bar over the list and a rule down its right side, a little clear of it.
        const double gap = 0.1 * f.size();
        const double top = ascent + gap;
        result->setInner(std::move(inner), {0, 0});
        result->addBar(QRectF(0, top, width + gap + rule, rule));
        result->addBar(QRectF(width + gap, -descent, rule, top + descent));
        result->finish();
        return result;
    }
    case K::Phase: {
        // A rule under the list and a side rising steeply from its left end to above the list.
        const double gap = 0.1 * f.size();
        const double bottom = -descent - gap, top = ascent + gap;
        const double slant = (top - bottom) / 2.5;
        result->setInner(std::move(inner), {slant + gap, 0});
        result->addBar(QRectF(0, bottom - rule, slant + 2 * gap + width, rule));
        result->addStroke(QLineF(0, bottom - rule / 2, slant, top), rule);
        result->finish();
        return result;
    }
    }
    return result;
}

} // namespace pellwick::typesetting
