#pragma once

#include "platform/ui/GradientLayer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QList>
#include <QPainterPath>

#include <functional>
#include <memory>
#include <optional>

namespace pellwick {

/// A view whose layer is a shape layer drawing one arc, and that can animate how much of the
/// arc is stroked.
class CircularShapeView : public View {
    Q_OBJECT
    Q_PROPERTY(double startAngle READ startAngle WRITE setStartAngle)
    Q_PROPERTY(double endAngle READ endAngle WRITE setEndAngle)
    Q_PROPERTY(double radius READ radius WRITE setRadius)

public:
    /// Made in code: nothing is stroked until the stroke end is raised.
    explicit CircularShapeView(const QRectF& frame = {});
    /// Made from an interface file: the stroke end stays whole.
    static std::unique_ptr<CircularShapeView> fromInterfaceFile(const QRectF& frame);

    ShapeLayer& shapeLayer() const { return static_cast<ShapeLayer&>(layer()); }

    double startAngle() const { return startAngle_; }
    void setStartAngle(double angle);
    double endAngle() const { return endAngle_; }
    void setEndAngle(double angle);
    /// The stroke width to keep inside the view: the arc's radius is (width - radius) / 2.
    double radius() const { return radius_; }
    void setRadius(double radius);

    /// Animates the stroke end from what is shown to `value` over `duration` seconds.
    virtual void animateStrokeEnd(double value, double duration);

    void layoutSubviews() override;

private:
    struct Quiet {};
    CircularShapeView(const QRectF& frame, Quiet);

    double startAngle_ = 0;
    double endAngle_ = 0;
    double radius_ = 0;
    QPainterPath madeArc_; // the arc this view made itself, remade as the view changes
};

class CircularProgress;

/// Told of every progress the ring shows.
class CircularProgressDelegate {
public:
    virtual ~CircularProgressDelegate();
    virtual void circularProgressDidChange(CircularProgress& view, double progress) = 0;
};

/// A ring-shaped progress indicator: a colour gradient along an arc up to the progress, over
/// an optional faint guide ring. It never takes touches.
class CircularProgress : public View {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(double guideLineWidth READ guideLineWidth WRITE setGuideLineWidth)
    Q_PROPERTY(QColor guideColor READ guideColor WRITE setGuideColor)
    Q_PROPERTY(bool showGuide READ showGuide WRITE setShowGuide)

public:
    using ProgressCallback = std::function<void(double progress, CircularProgress& view)>;

    explicit CircularProgress(const QRectF& frame = {});
    CircularProgress(const QRectF& frame, bool showGuide);
    static std::unique_ptr<CircularProgress> fromInterfaceFile(const QRectF& frame);

    /// The stored progress, as set (not clamped).
    virtual double progress() const { return progress_; }
    /// Shows the progress, clamped to 0..1, at once and reports it.
    virtual void setProgress(double progress);
    /// Animates the ring to the clamped progress over `duration` seconds and reports it; the
    /// stored progress stays.
    virtual void setProgress(double progress, double duration);

    virtual double lineWidth() const { return lineWidth_; }
    virtual void setLineWidth(double width);
    virtual double guideLineWidth() const { return guideLineWidth_; }
    virtual void setGuideLineWidth(double width);
    virtual QColor guideColor() const { return guideColor_; }
    virtual void setGuideColor(const QColor& color);
    virtual bool showGuide() const { return showGuide_; }
    virtual void setShowGuide(bool show);
    virtual std::optional<QPainterPath> path() const { return path_; }
    /// The path of both rings in place of their arcs; none lets them make their arcs again.
    virtual void setPath(const std::optional<QPainterPath>& path);
    virtual QList<QColor> colors() const { return colors_; }
    virtual void setColors(const QList<QColor>& colors);
    virtual double startAngle() const { return startAngle_; }
    virtual void setStartAngle(double angle);
    virtual double endAngle() const { return endAngle_; }
    virtual void setEndAngle(double angle);
    virtual std::shared_ptr<CircularProgressDelegate> delegate() const { return delegate_; }
    virtual void setDelegate(std::shared_ptr<CircularProgressDelegate> delegate);

    ProgressCallback progressChanged() const { return progressChanged_; }
    virtual void onProgressChanged(ProgressCallback callback);
    /// The gradient's colours; one colour gives a solid ring.
    virtual void updateColors(const QList<QColor>& colors);

    // Made when first needed.
    virtual CircularShapeView& progressView();
    virtual GradientLayer& gradientLayer();
    virtual CircularShapeView& guideView();
    virtual GradientLayer& guideLayer();
    bool hasProgressView() const { return progressView_ != nullptr; }
    bool hasGradientLayer() const { return gradientLayer_ != nullptr; }
    bool hasGuideView() const { return guideView_ != nullptr; }
    bool hasGuideLayer() const { return guideLayer_ != nullptr; }

    View* hitTest(const QPointF& point) override;
    void layoutSubviews() override;

private:
    struct Fields {};
    CircularProgress(const QRectF& frame, Fields);
    void report(double shown);
    double widestLine() const;

    double progress_ = 0;
    double lineWidth_ = 8;
    double guideLineWidth_ = 8;
    QColor guideColor_ = QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.2f);
    bool showGuide_ = false;
    std::optional<QPainterPath> path_;
    QList<QColor> colors_;
    double startAngle_ = 0;
    double endAngle_ = 0;
    std::shared_ptr<CircularProgressDelegate> delegate_;
    ProgressCallback progressChanged_;

    std::unique_ptr<CircularShapeView> progressView_;
    std::shared_ptr<GradientLayer> gradientLayer_;
    std::unique_ptr<CircularShapeView> guideView_;
    std::shared_ptr<GradientLayer> guideLayer_;
};

/// A colour from a packed 0xRRGGBBAA value.
QColor colorFromRGBA(quint32 rgba);

} // namespace pellwick
