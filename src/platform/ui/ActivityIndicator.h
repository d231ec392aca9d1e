#pragma once

#include "platform/Timer.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <memory>

namespace pellwick {

class Label;

/// What the loading indicator looks like.
struct ActivityData {
    QSizeF size{60, 60};
    QString message;
    /// The drawing: 5 is a ring of dots chasing round; other numbers draw a spinning arc.
    int type = 5;
    QColor color = Qt::white;
    QColor backgroundColor = QColor(0, 0, 0, 128);
    QColor textColor = QColor(255, 255, 255, 204);
};

/// The spinning drawing of the loading indicator; it turns while it is in a window.
class ActivityIndicatorView : public View {
    Q_OBJECT

public:
    explicit ActivityIndicatorView(const QRectF& frame = {}, int type = 5,
                                   const QColor& color = Qt::white);
    ~ActivityIndicatorView() override;
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }
    /// Steps of the drawing per turn, and turns per second.
    static constexpr int steps = 12;
    static constexpr double turnsPerSecond = 1.0;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    int type_;
    QColor color_;
    int phase_ = 0;
    std::unique_ptr<Timer> timer_;
};

/// The one full-window loading indicator of the process: a dimmed window with the drawing in
/// the middle. It shows on the key window at once, without fading; stopping when nothing shows
/// does nothing. Main thread only.
class ActivityIndicatorPresenter {
public:
    static ActivityIndicatorPresenter& shared();
    void startAnimating(const ActivityData& data);
    void stopAnimating();
    bool isAnimating() const { return overlay_ != nullptr; }
    /// The dimmed overlay while it shows.
    View* overlay() const { return overlay_; }

private:
    ActivityIndicatorPresenter() = default;
    QPointer<View> overlay_;
};

} // namespace pellwick
