/*
 * Reads an OpenType maths font into memory, wraps it in HarfBuzz objects and answers layout
 * questions about it in design units. load rejects fonts without a MATH table. In one pass it
 * caches the MATH constants, each glyph's metrics and extended-shape flag, and the script-style
 * substitution lookups. Later queries either read those caches or ask HarfBuzz through m_font.
 * standard keeps one shared face for the program, and rawFont hands out Qt drawing fonts per pixel
 * size, all built from the same bytes.
 */
#include "typeset/MathFontFace.h"

#include "typeset/FontLocator.h"

#include <QFile>
#include <QGuiApplication>

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>

namespace pellwick {

// Released in reverse order of creation, because the font refers to the face and the face to the
// blob.
MathFontFace::~MathFontFace() {
    hb_font_destroy(m_font);
    hb_face_destroy(m_face);
    hb_blob_destroy(m_blob);
}

std::shared_ptr<const MathFontFace> MathFontFace::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("Cannot read the font file %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    std::shared_ptr<MathFontFace> face(new MathFontFace);
    face->m_path = path;
    face->m_data = file.readAll();
    // The blob reads m_data in place without copying, so m_data must stay unchanged while the blob
    // exists; keeping both in the same object ties their lifetimes together.
    face->m_blob =
        hb_blob_create(face->m_data.constData(), static_cast<unsigned>(face->m_data.size()),
                       HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face->m_face = hb_face_create(face->m_blob, 0);
    if (!hb_ot_math_has_data(face->m_face)) {
        if (error)
            *error = QStringLiteral("The font file %1 has no OpenType MATH table").arg(path);
        return nullptr;
    }
    face->m_unitsPerEm = static_cast<int>(hb_face_get_upem(face->m_face));
    face->m_font = hb_font_create(face->m_face);
    hb_ot_font_set_funcs(face->m_font);
    // A scale of one em per em unit makes every HarfBuzz answer a design-unit value.
    hb_font_set_scale(face->m_font, face->m_unitsPerEm, face->m_unitsPerEm);

    // The cast assumes MathConstant's values follow HarfBuzz's constant enumeration in the same
    // order, up to Count.
    for (int c = 0; c < static_cast<int>(MathConstant::Count); ++c)
        face->m_constants[c] =
            hb_ot_math_get_constant(face->m_font, static_cast<hb_ot_math_constant_t>(c));

    const unsigned count = hb_face_get_glyph_count(face->m_face);
    // Keeps at least one entry, so index 0 (the glyph glyphFor returns for a missing character)
    // has metrics even when the font reports no glyphs.
    face->m_metrics.resize(count == 0 ? 1 : count);
    face->m_extended.resize(face->m_metrics.size());
    for (unsigned g = 0; g < count; ++g) {
        GlyphMetrics& m = face->m_metrics[g];
        m.advance = static_cast<float>(hb_font_get_glyph_h_advance(face->m_font, g));
        hb_glyph_extents_t ext{};
        if (hb_font_get_glyph_extents(face->m_font, g, &ext)) {
            m.xMin = static_cast<float>(ext.x_bearing);
            m.xMax = static_cast<float>(ext.x_bearing + ext.width);
            m.yMax = static_cast<float>(ext.y_bearing);
            // HarfBuzz gives the top as y_bearing and a negative height. So a bearing of 700 with
            // a height of -720 gives yMax 700 and yMin -20.
            m.yMin = static_cast<float>(ext.y_bearing + ext.height);
        }
        m.italicCorrection =
            static_cast<float>(hb_ot_math_get_glyph_italics_correction(face->m_font, g));
        m.topAccent =
            static_cast<float>(hb_ot_math_get_glyph_top_accent_attachment(face->m_font, g));
        face->m_extended[g] = hb_ot_math_is_glyph_extended_shape(face->m_face, g);
    }

    hb_set_t* lookups = hb_set_create();
    const hb_tag_t scriptStyle[] = {HB_TAG('s', 's', 't', 'y'), HB_TAG_NONE};
    hb_ot_layout_collect_lookups(face->m_face, HB_OT_TAG_GSUB, nullptr, nullptr, scriptStyle,
                                 lookups);
    // hb_set_next, starting from the invalid value, walks the set in ascending lookup order.
    for (hb_codepoint_t l = HB_SET_VALUE_INVALID; hb_set_next(lookups, &l);)
        face->m_scriptLookups.push_back(l);
    hb_set_destroy(lookups);
    // Qt's drawing font is set up here, where the face is read, rather than at the first
    // formula drawn, which would take a millisecond or two from that frame; every size shares
    // it. Drawing fonts need the GUI application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        face->rawFont(20);
    return face;
}

// The mutex makes the first call do the locating and loading only once. A recorded failure message
// stops later calls from trying again, and each failed call copies that message into error.
std::shared_ptr<const MathFontFace> MathFontFace::standard(QString* error) {
    static std::mutex mutex;
    static std::shared_ptr<const MathFontFace> face;
    static QString failure;
    std::lock_guard lock(mutex);
    if (!face && failure.isEmpty()) {
        const QString path = FontLocator::locate("math", &failure);
        if (!path.isEmpty())
            face = load(path, &failure);
    }
    if (!face && error)
        *error = failure;
    return face;
}

GlyphId MathFontFace::glyphFor(char32_t codePoint) const {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(m_font, codePoint, &glyph))
        return 0;
    return glyph;
}

GlyphId MathFontFace::variantGlyph(char32_t codePoint, char32_t selector) const {
    hb_codepoint_t glyph = 0;
    // Tries the font's variation-selector mapping first, then the glyph names below.
    if (hb_font_get_variation_glyph(m_font, codePoint, selector, &glyph))
        return glyph;
    // Shapes a font keeps without a code point, by the names fonts of TeX's give them: the small
    // integral of \smallint.
    struct Named {
        char32_t codePoint, selector;
        const char* name;
    };
    static constexpr Named named[] = {
        {0x222B, 0xFE00, "integral.small"},
    };
    for (const Named& n : named) {
        if (n.codePoint == codePoint && n.selector == selector &&
            hb_font_get_glyph_from_name(m_font, n.name, -1, &glyph))
            return glyph;
    }
    return 0;
}

bool MathFontFace::isExtendedShape(GlyphId glyph) const {
    return glyph < m_extended.size() && m_extended[glyph];
}

std::vector<GlyphVariant> MathFontFace::variants(GlyphId glyph, bool horizontal) const {
    const hb_direction_t dir = horizontal ? HB_DIRECTION_LTR : HB_DIRECTION_BTT;
    // HarfBuzz fills at most count entries starting at offset and returns the total. For example,
    // 40 variants come as a batch of 32 and then a batch of 8, and the offset of 40 ends the loop.
    // An empty batch also ends it.
    hb_ot_math_glyph_variant_t buffer[32];
    std::vector<GlyphVariant> out;
    unsigned offset = 0;
    for (;;) {
        unsigned count = 32;
        const unsigned total =
            hb_ot_math_get_glyph_variants(m_font, glyph, dir, offset, &count, buffer);
        for (unsigned i = 0; i < count; ++i)
            out.push_back({buffer[i].glyph, static_cast<float>(buffer[i].advance)});
        offset += count;
        if (count == 0 || offset >= total)
            break;
    }
    return out;
}

GlyphAssembly MathFontFace::assembly(GlyphId glyph, bool horizontal) const {
    const hb_direction_t dir = horizontal ? HB_DIRECTION_LTR : HB_DIRECTION_BTT;
    hb_ot_math_glyph_part_t buffer[16];
    GlyphAssembly out;
    unsigned offset = 0;
    for (;;) {
        unsigned count = 16;
        hb_position_t italic = 0;
        // Paged like variants, 16 parts at a time. The italic correction is overwritten by each
        // page, so the last page's value is kept.
        const unsigned total =
            hb_ot_math_get_glyph_assembly(m_font, glyph, dir, offset, &count, buffer, &italic);
        out.italicCorrection = static_cast<float>(italic);
        for (unsigned i = 0; i < count; ++i) {
            const hb_ot_math_glyph_part_t& p = buffer[i];
            out.parts.push_back({p.glyph, static_cast<float>(p.start_connector_length),
                                 static_cast<float>(p.end_connector_length),
                                 static_cast<float>(p.full_advance),
                                 (p.flags & HB_OT_MATH_GLYPH_PART_FLAG_EXTENDER) != 0});
        }
        offset += count;
        if (count == 0 || offset >= total)
            break;
    }
    return out;
}

float MathFontFace::minConnectorOverlap(bool horizontal) const {
    return static_cast<float>(hb_ot_math_get_min_connector_overlap(
        m_font, horizontal ? HB_DIRECTION_LTR : HB_DIRECTION_BTT));
}

float MathFontFace::kern(GlyphId glyph, KernCorner corner, float height) const {
    // Both height and result are in design units. The cast needs KernCorner to follow the order of
    // HarfBuzz's kern enumeration.
    return static_cast<float>(hb_ot_math_get_glyph_kerning(
        m_font, glyph, static_cast<hb_ot_math_kern_t>(corner), static_cast<hb_position_t>(height)));
}

GlyphId MathFontFace::scriptForm(GlyphId glyph, int level) const {
    // The feature's alternates are its levels in order; a font with one form for both levels
    // lists it once.
    for (unsigned lookup : m_scriptLookups) {
        hb_codepoint_t forms[2] = {};
        unsigned count = 2;
        hb_ot_layout_lookup_get_glyph_alternates(m_face, lookup, glyph, 0, &count, forms);
        if (count > 0)
            return forms[std::min(std::max(level, 1), static_cast<int>(count)) - 1];
    }
    return glyph;
}

// The mutex guards the per-size cache, which this const method fills on demand.
QRawFont MathFontFace::rawFont(double pixelSize) const {
    std::lock_guard lock(m_rawFontsMutex);
    auto it = m_rawFonts.find(pixelSize);
    if (it == m_rawFonts.end()) {
        // Another size of a face already read shares it: reading the data again would match and
        // set the face up anew, which costs milliseconds at a screen's first showing.
        QRawFont font;
        if (m_rawFonts.empty()) {
            font = QRawFont(m_data, pixelSize);
        } else {
            font = m_rawFonts.begin()->second;
            font.setPixelSize(pixelSize);
        }
        it = m_rawFonts.emplace(pixelSize, font).first;
    }
    return it->second;
}

} // namespace pellwick
