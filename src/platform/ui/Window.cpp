#include "platform/ui/Window.h"

#include "platform/Clock.h"
#include "platform/ui/FrameDamage.h"
#include "platform/ui/FrameLog.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/PhysicalKeys.h"
#include "platform/ui/PictureMemory.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace pellwick {

namespace {

// A level that lets touches through where none of its views is.
class AlertLevelView : public View {
public:
    View* hitTest(const QPointF& point) override {
        View* hit = View::hitTest(point);
        return hit == this ? nullptr : hit;
    }
};

// The window's picture is opaque: in the screen's format, Qt puts it on screen by copying it.
constexpr QImage::Format pictureFormat = QImage::Format_RGB32;
// Seconds without a frame before pictures are drawn ahead.
constexpr double drawAheadPause = 0.2;

// The size of the window's picture in the screen's own pixels.
QSize framePixels(const Window& window) {
    const double pixels = window.scale() * window.viewport()->devicePixelRatioF();
    return QSize(int(std::lround(window.pointSize().width() * pixels)),
                 int(std::lround(window.pointSize().height() * pixels)));
}

} // namespace

Window::Window(QWidget* parent)
    : QGraphicsView(parent)
    , alertLevel_(std::make_unique<AlertLevelView>())
    , damage_(std::make_unique<FrameDamage>()) {
    auto* scene = new QGraphicsScene(this);
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(scene);
    alertLevel_->window_ = this;
    scene->addItem(alertLevel_.get());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // What lies beside the phone's screen when the window is wider or taller than it.
    setBackgroundRole(QPalette::Shadow);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Shadow, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    // The window draws what changed itself (see updateFrame), not what Qt's items report.
    setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    // The picture covers the viewport: Qt need not fill it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                   QPainter::TextAntialiasing);
    setPointSize(defaultSize);
    // Mouse and touch events reach the views as touches.
    TouchDispatcher::of(this);
}

Window::~Window() {
    // The views belong to their owners, not to the scene.
    for (View* view : shownViews()) {
        if (!view)
            continue;
        view->window_ = nullptr;
        scene()->removeItem(view);
    }
}

void Window::setRootView(View* view) {
    if (view == root_)
        return;
    if (root_) {
        View* old = root_;
        viewWillLeave(old);
        old->window_ = nullptr;
        scene()->removeItem(old);
        old->notifyWindowChanged();
    }
    root_ = view;
    if (view) {
        view->removeFromSuperview();
        view->window_ = this;
        scene()->addItem(view);
        placeViews();
        view->notifyWindowChanged();
    }
    setNeedsRepaint();
}

void Window::setScale(double scale) {
    if (scale <= 0 || scale == scale_)
        return;
    const QSizeF points = pointSize();
    scale_ = scale;
    setTransform(QTransform::fromScale(scale, scale));
    setPointSize(points);
}

void Window::setPointSize(const QSizeF& size) {
    size_ = size;
    resize(
        QSize(int(std::lround(size.width() * scale_)), int(std::lround(size.height() * scale_))));
    placeViews();
}

void Window::resizeEvent(QResizeEvent* event) {
    // The screens are laid out for a phone held upright. When the user resizes the window, the
    // phone's screen keeps its points and zooms to fit, centred, with black beside it.
    // Resizing the viewport below comes back here too (a scroll area hears its viewport's
    // resizes); the window's own size is what counts.
    const QSize outer = size();
    const auto pixelsAt = [this](double scale) {
        return QSize(int(std::lround(size_.width() * scale)),
                     int(std::lround(size_.height() * scale)));
    };
    if (outer != pixelsAt(scale_) && !size_.isEmpty()) {
        const double fit = std::min(outer.width() / size_.width(), outer.height() / size_.height());
        if (fit > 0) {
            scale_ = fit;
            setTransform(QTransform::fromScale(fit, fit));
        }
    }
    const QSize inner = pixelsAt(scale_).boundedTo(outer);
    const int left = (outer.width() - inner.width()) / 2;
    const int top = (outer.height() - inner.height()) / 2;
    const QMargins margins(left, top, outer.width() - inner.width() - left,
                           outer.height() - inner.height() - top);
    if (margins != viewportMargins())
        setViewportMargins(margins);
    QGraphicsView::resizeEvent(event);
    placeViews();
}

void Window::placeViews() {
    const QSizeF size = pointSize();
    scene()->setSceneRect(QRectF(QPointF(0, 0), size));
    if (root_)
        root_->setFrame(QRectF(QPointF(0, 0), size));
    if (inputView_) {
        const double height = inputView_->frame().height();
        inputView_->setFrame(QRectF(0, size.height() - height, size.width(), height));
    }
    alertLevel_->setFrame(QRectF(QPointF(0, 0), size));
    setNeedsRepaint();
}

std::array<View*, 3> Window::shownViews() const {
    return {root_.data(), inputView_.data(), alertLevel_.get()};
}

void Window::setFirstResponder(View* view) {
    firstResponder_ = view;
    showInputView(view ? view->inputView() : nullptr);
}

void Window::showInputView(View* view) {
    if (view == inputView_)
        return;
    if (View* old = inputView_) {
        inputView_ = nullptr;
        old->window_ = nullptr;
        scene()->removeItem(old);
        old->notifyWindowChanged();
    }
    if (view) {
        view->removeFromSuperview();
        inputView_ = view;
        view->window_ = this;
        scene()->addItem(view);
        placeViews();
        view->notifyWindowChanged();
    }
    setNeedsRepaint();
}

void Window::viewWillLeave(View* view) {
    if (firstResponder_ && firstResponder_->isDescendantOf(view))
        setFirstResponder(nullptr);
    if (view == inputView_) {
        inputView_ = nullptr;
        view->window_ = nullptr;
    }
    if (view == root_) {
        root_ = nullptr;
        view->window_ = nullptr;
    }
}

View* Window::hitTest(const QPointF& point) const {
    const auto views = shownViews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        View* view = *it;
        if (!view)
            continue;
        if (const auto local = view->pointFromSuperview(point))
            if (View* hit = view->hitTest(*local))
                return hit;
    }
    return nullptr;
}

void Window::layoutIfNeeded() {
    for (View* view : shownViews())
        if (view)
            view->layoutIfNeeded();
}

QImage Window::renderToImage(double scale) {
    layoutIfNeeded();
    const QSizeF size = pointSize() * scale;
    QImage image(size.toSize(), pictureFormat);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(renderHints());
    painter.scale(scale, scale);
    for (View* view : shownViews())
        if (view)
            LayerRenderer::render(painter, view->layer());
    return image;
}

double Window::refreshInterval() const {
    // Screens that do not say (virtual displays) or say something odd count as 60 Hz.
    const QScreen* shown = screen();
    const double rate = shown ? shown->refreshRate() : 0;
    return 1.0 / (rate >= 24 && rate <= 480 ? rate : 60.0);
}

bool Window::isFrameScheduled() const {
    return frameTask_ && Clock::current().isScheduled(frameTask_);
}

void Window::setNeedsRepaint() {
    damage_->noteChange();
    Clock& clock = Clock::current();
    // A frame asked on a clock that has since been swapped (tests) is gone with it.
    if (frameTask_ && !clock.isScheduled(frameTask_))
        frameTask_ = 0;
    if (frameTask_)
        return;
    if (FrameLog* log = FrameLog::active())
        log->frameRequested();
    const double due = std::max(clock.now(), lastFrame_ + refreshInterval());
    QPointer<Window> self(this);
    frameTask_ = clock.schedule(due, [self] {
        if (!self)
            return;
        self->frameTask_ = 0;
        self->presentFrame();
    });
}

void Window::presentFrame() {
    lastFrame_ = Clock::current().now();
    // A window not on screen draws when it is shown.
    if (!isVisible())
        return;
    FrameLog* log = FrameLog::active();
    if (log)
        log->frameBegins();
    const FrameLog::Cause cause("frame"); // what asks for a frame while this one is drawn
    const QRegion drawn = updateFrame();
    if (log)
        log->frameDrawn(!drawn.isEmpty());
    viewport()->update(toViewport(drawn));
    if (!drawn.isEmpty())
        scheduleDrawingAhead(drawAheadPause);
}

void Window::scheduleDrawingAhead(double delay) {
    Clock& clock = Clock::current();
    aheadDue_ = clock.now() + delay;
    // A task on its way runs at the new time instead.
    if (aheadTask_ && clock.isScheduled(aheadTask_))
        return;
    QPointer<Window> self(this);
    aheadTask_ = clock.schedule(aheadDue_, [self] {
        if (!self)
            return;
        self->aheadTask_ = 0;
        const double wait = self->aheadDue_ - Clock::current().now();
        if (wait > 0) {
            self->scheduleDrawingAhead(wait);
            return;
        }
        if (self->isFrameScheduled())
            return; // the frame asks again once drawn
        if (!self->idleWork_.empty()) {
            const std::function<void()> work = std::move(self->idleWork_.front());
            self->idleWork_.pop_front();
            work();
            if (self)
                self->scheduleDrawingAhead(self->refreshInterval());
            return;
        }
        const double pixels = self->scale_ * self->viewport()->devicePixelRatioF();
        const QTransform device = QTransform::fromScale(pixels, pixels);
        for (View* view : self->shownViews())
            if (view && LayerRenderer::drawAhead(view->layer(), device, framePixels(*self),
                                                 int(self->renderHints()))) {
                self->scheduleDrawingAhead(self->refreshInterval());
                return;
            }
    });
}

void Window::whenIdle(std::function<void()> work) {
    idleWork_.push_back(std::move(work));
    scheduleDrawingAhead(drawAheadPause);
}

void Window::drawUnshown(View& view) {
    view.layoutIfNeeded();
    // A device of the window's size, as what is kept of a picture depends on it; the clip keeps
    // the drawing itself to nothing.
    QImage device = PictureMemory::transparent(framePixels(*this));
    QPainter painter(&device);
    painter.setRenderHints(renderHints());
    painter.setClipRect(QRect(0, 0, 1, 1));
    const double pixels = scale_ * viewport()->devicePixelRatioF();
    painter.setTransform(QTransform::fromScale(pixels, pixels));
    LayerRenderer::render(painter, view.layer());
}

QRegion Window::toViewport(const QRegion& pixels) const {
    const double ratio = viewport()->devicePixelRatioF();
    QRegion logical;
    for (const QRect& area : pixels)
        logical |=
            QRectF(QRectF(area).topLeft() / ratio, QRectF(area).size() / ratio).toAlignedRect();
    return logical;
}

void Window::keyPressEvent(QKeyEvent* event) {
    auto* input = dynamic_cast<KeyInput*>(firstResponder_.data());
    if (!input || !sendKeyPress(*event, *input))
        QGraphicsView::keyPressEvent(event);
}

QRegion Window::updateFrame() {
    layoutIfNeeded();
    const double pixels = scale_ * viewport()->devicePixelRatioF();
    const QSize size = framePixels(*this);
    QRegion dirty;
    if (frame_.size() != size) {
        frame_ = QImage(size, pictureFormat);
        damage_->reset();
        dirty = QRect(QPoint(0, 0), size);
    }
    const QTransform device = QTransform::fromScale(pixels, pixels);
    std::vector<const Layer*> layers;
    for (View* view : shownViews())
        layers.push_back(view ? &view->layer() : nullptr);
    dirty |= damage_->collect(layers, device);
    dirty &= QRect(QPoint(0, 0), size);
    if (dirty.isEmpty() || size.isEmpty())
        return {};
    std::vector<LayerRenderer::Cover> covers;
    for (const Layer* layer : layers)
        if (layer)
            LayerRenderer::findCovers(*layer, device, size, covers);
    QPainter painter(&frame_);
    painter.setRenderHints(renderHints());
    // Everything that reaches into an area is drawn again there, and nothing else; where a layer
    // covers part of it, drawing starts at that layer there.
    const auto draw = [&](const auto& self, const QRect& area, std::size_t below) -> void {
        auto cover = std::find_if(covers.rend() - std::ptrdiff_t(below), covers.rend(),
                                  [&](const auto& c) { return c.area.intersects(area); });
        const QRect part = cover == covers.rend() ? area : area & cover->area;
        painter.resetTransform();
        painter.setClipRect(part);
        if (cover == covers.rend())
            painter.fillRect(part, Qt::black);
        painter.setTransform(device);
        {
            const LayerRenderer::Cull cull(&frame_, part, damage_.get());
            const LayerRenderer::StartAt start(&frame_,
                                               cover == covers.rend() ? nullptr : cover->layer);
            for (const Layer* layer : layers)
                if (layer)
                    LayerRenderer::render(painter, *layer);
        }
        if (cover != covers.rend())
            for (const QRect& rest : QRegion(area) - QRegion(part))
                self(self, rest, std::size_t(covers.rend() - cover) - 1);
    };
    for (const QRect& area : dirty)
        draw(draw, area, covers.size());
    return dirty;
}

bool Window::event(QEvent* event) {
    const bool handled = QGraphicsView::event(event);
    // Qt's paint of a window from its picture ends in putting the pixels on screen, here.
    if (event->type() == QEvent::UpdateRequest)
        if (FrameLog* log = FrameLog::active())
            log->shown();
    return handled;
}

void Window::paintEvent(QPaintEvent* event) {
    if (FrameLog* log = FrameLog::active())
        log->painted();
    // The picture is all the window shows: the scene's items draw nothing of their own, so
    // Qt's walk over them is left out.
    painting_ = event->region();
    QPainter painter(viewport());
    drawBackground(&painter, QRectF(event->rect()));
    painting_ = {};
}

void Window::drawBackground(QPainter* painter, const QRectF& rect) {
    // Qt paints when it likes too (an expose, a resize). The picture is brought up to date
    // first, unless nothing changed since it was drawn or a frame is on its way that will draw
    // the change and put it on screen; whatever the update drew outside the area Qt puts on
    // screen now must reach the screen as well, or it would wait for the next change there.
    const bool current =
        frame_.size() == framePixels(*this) && (!damage_->mayHaveChanged() || isFrameScheduled());
    const QRegion drawn = current ? QRegion() : toViewport(updateFrame());
    const QRegion painted = painting_.isEmpty()
                                ? QRegion(painter->transform().mapRect(rect).toAlignedRect())
                                : painting_;
    const QRegion outside = drawn - painted;
    if (!outside.isEmpty())
        QMetaObject::invokeMethod(
            viewport(), [target = viewport(), outside] { target->update(outside); },
            Qt::QueuedConnection);
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    // The picture has the screen's own pixels; the painter counts in logical ones.
    const double ratio = viewport()->devicePixelRatioF();
    painter->drawImage(QRectF(QPointF(0, 0), QSizeF(frame_.size()) / ratio), frame_);
    painter->restore();
}

} // namespace pellwick
