#pragma once

#include "platform/ui/View.h"

#include <QFont>
#include <QString>

#include <vector>

namespace pellwick {

/// Text in one font and colour, laid out in lines within the label's width and centred
/// vertically. Text that does not fit ends in an ellipsis, unless the label may shrink it.
class Label : public View {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QFont font READ font WRITE setFont)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(Qt::Alignment textAlignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(int numberOfLines READ numberOfLines WRITE setNumberOfLines)
    Q_PROPERTY(bool adjustsFontSizeToFitWidth READ adjustsFontSizeToFitWidth WRITE
                   setAdjustsFontSizeToFitWidth)
    Q_PROPERTY(double minimumScaleFactor READ minimumScaleFactor WRITE setMinimumScaleFactor)

public:
    explicit Label(const QRectF& frame = {});
    ~Label() override;

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const QFont& font() const { return font_; }
    void setFont(const QFont& font);
    const QColor& textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    /// Left, centre, right or justified (horizontal flags only).
    Qt::Alignment textAlignment() const { return alignment_; }
    void setTextAlignment(Qt::Alignment alignment);
    /// The most lines shown; 0 shows as many as the text needs.
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);
    /// Shrinks the font, down to `minimumScaleFactor` of its size, until the text fits.
    bool adjustsFontSizeToFitWidth() const { return adjusts_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    qreal minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(qreal factor);

    /// The font the text is drawn in at the current size, after any shrinking.
    QFont fittedFont() const;
    /// The size the text needs within `size` (0 or less in a dimension means no limit).
    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const { return sizeThatFits({0, 0}); }

    void draw(QPainter& painter, const QRectF& rect) override;

private:
    struct Line {
        QString text;
        qreal width;
    };
    /// The text in lines `width` wide, shaped once for each font and width lately asked for:
    /// shaping costs more than drawing (emoji load their glyphs each time), and a label is
    /// measured and then drawn at the same width.
    std::vector<Line> layoutLines(const QFont& font, qreal width, bool elide) const;
    std::vector<Line> shapeLines(const QFont& font, qreal width, bool elide) const;
    bool fits(const QFont& font, const QSizeF& size) const;
    void changed();

    QString text_;
    QFont font_;
    QColor textColor_ = Qt::black;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int lines_ = 1;
    bool adjusts_ = false;
    qreal minimumScale_ = 0;
    struct Laid {
        QFont font;
        qreal width;
        bool elide;
        std::vector<Line> lines;
    };
    mutable std::vector<Laid> laid_;
};

} // namespace pellwick
