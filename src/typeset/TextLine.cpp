#include "typeset/TextLine.h"

#include <algorithm>
#include <cmath>

namespace pellwick {

qsizetype TextLine::stringIndexForPosition(double x) const {
    if (m_text.isEmpty())
        return -1;
    // Offsets never decrease along the line: find the first boundary at or after x and compare
    // it with the one before.
    const auto it = std::lower_bound(m_offsets.begin(), m_offsets.end(), x);
    qsizetype i = it - m_offsets.begin();
    if (i >= static_cast<qsizetype>(m_offsets.size()))
        i = m_text.size();
    else if (i > 0 && x - m_offsets[i - 1] < m_offsets[i] - x)
        --i;
    // Never answer the middle of a surrogate pair.
    if (i > 0 && i < m_text.size() && m_text.at(i).isLowSurrogate())
        --i;
    return i;
}

double TextLine::offsetForStringIndex(qsizetype index) const {
    if (index <= 0)
        return m_offsets.front();
    if (index >= m_text.size())
        return m_offsets.back();
    return m_offsets[index];
}

void TextLine::append(QStringView text, double startX, double endX) {
    if (text.isEmpty())
        return;
    m_offsets.back() = startX;
    const qsizetype n = text.size();
    // Characters share the room evenly; the second unit of a pair stays with the first.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < n; ++i)
        characters += text[i].isLowSurrogate() ? 0 : 1;
    const double step = characters > 0 ? (endX - startX) / characters : 0;
    double x = startX;
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0) {
            if (!text[i].isLowSurrogate())
                x += step;
            m_offsets.push_back(x);
        }
    }
    m_offsets.push_back(endX);
    m_text.append(text);
}

void TextLine::shift(double dx) {
    for (double& x : m_offsets)
        x += dx;
}

void TextLine::clear() {
    m_text.clear();
    m_offsets.assign(1, 0.0);
}

} // namespace pellwick
