#pragma once

#include <QGraphicsView>
#include <QImage>
#include <QPointer>
#include <QRegion>

#include <array>
#include <deque>
#include <functional>
#include <memory>

namespace pellwick {

class FrameDamage;
class View;

/// A phone-sized window showing a root view. Points map to pixels with `scale`; resized by the
/// user, the window keeps its points and changes its scale to fit them, centred. The window
/// keeps the first responder; while that responder has an input view, the input view sits at
/// the bottom of the window, above the root view. Above both lies the alert level, where
/// popups and the loading indicator cover everything, the input view included. A physical
/// keyboard types into a first responder that adopts `KeyInput` (see PhysicalKeys.h).
class Window : public QGraphicsView {
    Q_OBJECT

public:
    static constexpr QSizeF defaultSize{390, 844};

    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    /// Shows `view` filling the window; the window does not own it.
    void setRootView(View* view);
    View* rootView() const { return root_; }

    double scale() const { return scale_; }
    void setScale(double scale);
    /// The window's size in points.
    QSizeF pointSize() const { return size_; }
    void setPointSize(const QSizeF& size);

    View* firstResponder() const { return firstResponder_; }
    /// The input view shown now, if any.
    View* inputView() const { return inputView_; }
    /// Fills the window above the input view. It takes no touch itself: only its subviews do.
    View* alertLevel() const { return alertLevel_.get(); }

    /// The view under `point` (in window points): the alert level first, then the input view,
    /// then the root view.
    View* hitTest(const QPointF& point) const;
    /// Lays out and renders what the window shows, at `scale` pixels per point.
    QImage renderToImage(double scale = 1.0);
    /// Lays out the shown views where needed (the window does this before every frame).
    void layoutIfNeeded();

    /// Asks for a frame: what changed is drawn again and put on screen at the display's next
    /// refresh, on the current clock. Frames follow the display's pace: at most one a refresh.
    void setNeedsRepaint();
    /// True while a frame is asked for and not drawn yet.
    bool isFrameScheduled() const;
    /// The time between two refreshes of the display the window is on, in seconds.
    double refreshInterval() const;
    /// Brings the window's picture up to date at once, drawing again only the pixels of layers
    /// that changed since the last frame, and returns them. The picture stays between frames.
    /// What is drawn here is on screen only once the window paints it (see `presentFrame`).
    QRegion updateFrame();
    /// The window's picture as of the last frame, in pixels (`scale` per point).
    const QImage& frame() const { return frame_; }

    /// Runs `work` once frames pause, in a turn of its own, before pictures are drawn ahead:
    /// for readying what is certain to be shown before it is needed.
    void whenIdle(std::function<void()> work);
    /// Draws `view`, which the window does not show, as the window would show it, onto
    /// nothing: what a view's first drawing does once (loading fonts, laying out text, drawing
    /// glyphs) is then done. The pictures it kept go with it.
    void drawUnshown(View& view);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Typing on a physical keyboard reaches a first responder that takes key input.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class View;
    void setFirstResponder(View* view);
    void viewWillLeave(View* view);
    void placeViews();
    void showInputView(View* view);
    /// One frame: draws what changed and has Qt put exactly those pixels on screen.
    void presentFrame();
    /// Once frames pause, draws what drawn-ahead layers will show, a picture a turn.
    void scheduleDrawingAhead(double delay);
    /// Pixels of the picture as the viewport's logical coordinates.
    QRegion toViewport(const QRegion& pixels) const;
    /// The views the window shows, bottom to top; absent ones are null.
    std::array<View*, 3> shownViews() const;

    QPointer<View> root_;
    QPointer<View> firstResponder_;
    QPointer<View> inputView_;
    std::unique_ptr<View> alertLevel_;
    double scale_ = 1;
    QSizeF size_;
    QImage frame_;
    QRegion painting_; // what Qt puts on screen in the paint running now, in viewport points
    std::unique_ptr<FrameDamage> damage_;
    quint64 frameTask_ = 0; // on the current clock
    quint64 aheadTask_ = 0; // on the current clock
    double aheadDue_ = 0;   // when pictures are drawn ahead, unless frames come first
    std::deque<std::function<void()>> idleWork_;
    double lastFrame_ = -1e9; // when the last frame was drawn
};

} // namespace pellwick
