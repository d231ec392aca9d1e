/*
 * Tracks the touches that TouchDispatcher passes in through dispatchTouches and touchFinished, and
 * hands each phase to the virtual hooks that subclasses override. A subclass decides what the
 * touches mean and calls setState. setState asks shouldBegin when leaving Possible, has the
 * dispatcher claim the touches, and runs report, which calls the bound targets and then the
 * closures. A recogniser is attached by making it a QObject child of its view, so the view's
 * deletion or removeGestureRecognizer ends it.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/FatalError.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/TouchResponder.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(GestureRecognizer);

GestureRecognizer::GestureRecognizer() = default;
GestureRecognizer::~GestureRecognizer() = default;

// A null target cannot bind, so it also stops the program; the message then names "nothing" for
// the receiver.
void GestureRecognizer::addTarget(QObject* target, const QString& action) {
    auto bound = Action::bind(target, action);
    if (!bound)
        fatalError(QStringLiteral("unrecognized selector %1 sent to %2")
                       .arg(action, QString::fromLatin1(target ? target->metaObject()->className()
                                                               : "nothing")));
    targetActions_.push_back(*bound);
}

void GestureRecognizer::addAction(std::function<void(GestureRecognizer&)> action) {
    actions_.push_back(std::move(action));
}

// Drops every binding to `target`; closures added with addAction stay.
void GestureRecognizer::removeTarget(QObject* target) {
    std::erase_if(targetActions_, [&](const Action& a) { return a.target() == target; });
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    // Cancelled is set and reported while the recogniser is still enabled, and before reset clears
    // its touches. Enabling again only sets the flag.
    if (!enabled && (state_ == State::Began || state_ == State::Changed))
        setState(State::Cancelled);
    enabled_ = enabled;
    if (!enabled)
        reset();
}

// With two touches at (0, 0) and (10, 20) this gives (5, 10). With none it gives the last
// location, which is where the touches were last or the point set by setWindowLocation.
QPointF GestureRecognizer::centroid() const {
    if (touches_.empty())
        return lastLocation_;
    QPointF sum;
    for (const Touch* t : touches_)
        sum += t->windowLocation();
    return sum / qreal(touches_.size());
}

// A null view gives the point in window coordinates.
QPointF GestureRecognizer::locationIn(const View* view) const {
    const QPointF point = centroid();
    return view ? view->mapFromScene(point) : point;
}

void GestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent&) {}
void GestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent&) {}
void GestureRecognizer::touchesEnded(const TouchSet&, const TouchEvent&) {}
// The default ends a gesture in progress as Cancelled and turns a possible one into Failed. Ended,
// Cancelled and Failed are left as they are.
void GestureRecognizer::touchesCancelled(const TouchSet&, const TouchEvent&) {
    if (state_ == State::Began || state_ == State::Changed)
        setState(State::Cancelled);
    else if (state_ == State::Possible)
        setState(State::Failed);
}

void GestureRecognizer::reset() {
    state_ = State::Possible;
    touches_.clear();
}

// The delegate is asked first. Then each distinct view is asked at most once, and a null view or
// one that is not a TouchResponder does not object.
bool GestureRecognizer::shouldBegin() {
    if (delegate_ && !delegate_->gestureRecognizerShouldBegin(*this))
        return false;
    // The recogniser's view, and the views its touches went down on, may refuse.
    std::vector<View*> asked;
    auto ask = [&](View* v) {
        if (!v || std::find(asked.begin(), asked.end(), v) != asked.end())
            return true;
        asked.push_back(v);
        auto* responder = dynamic_cast<TouchResponder*>(v);
        return !responder || responder->gestureRecognizerShouldBegin(*this);
    };
    if (!ask(view_))
        return false;
    for (const Touch* t : touches_)
        if (!ask(t->view()))
            return false;
    return true;
}

void GestureRecognizer::setState(State state) {
    // Only a move out of Possible into Began or Ended counts as starting. Ended is included
    // because a discrete gesture goes straight to it.
    const bool starting =
        state_ == State::Possible && (state == State::Began || state == State::Ended);
    if (starting && !shouldBegin())
        state = State::Failed;
    state_ = state;
    // Touches are claimed only when the start was allowed, so a refused recogniser never takes
    // them from the view.
    if (starting && state != State::Failed)
        TouchDispatcher::recognizerClaimsTouches(*this);
    // Failed is never reported. A discrete recogniser reports only its Ended state.
    if (state_ == State::Failed || (isDiscrete() && state_ != State::Ended))
        return;
    report();
}

void GestureRecognizer::report() {
    QPointer<GestureRecognizer> alive(this);
    // Copies of the lists are iterated so that an action may add or remove targets. The QPointer
    // checks stop the loop if an action deletes the recogniser.
    const auto targets = targetActions_;
    for (const Action& action : targets) {
        action(this, nullptr);
        if (!alive)
            return;
    }
    const auto actions = actions_;
    for (const auto& action : actions) {
        action(*this);
        if (!alive)
            return;
    }
}

void GestureRecognizer::dispatchTouches(TouchPhase phase, const TouchSet& touches,
                                        const TouchEvent& event) {
    switch (phase) {
    case TouchPhase::Began:
        // New touches are appended before the centroid is taken, so lastLocation already includes
        // them.
        for (Touch* t : touches)
            touches_.push_back(t);
        lastLocation_ = centroid();
        touchesBegan(touches, event);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        lastLocation_ = centroid();
        touchesMoved(touches, event);
        break;
    // Ending touches are still in touches_ here, since touchFinished removes them later.
    // lastLocation is therefore where they lifted.
    case TouchPhase::Ended:
        lastLocation_ = centroid();
        touchesEnded(touches, event);
        break;
    // lastLocation is kept from the last phase before the cancel.
    case TouchPhase::Cancelled:
        touchesCancelled(touches, event);
        break;
    }
}

void GestureRecognizer::touchFinished(Touch* touch) {
    // A touch this recogniser was not tracking is ignored.
    if (std::erase(touches_, touch) == 0)
        return;
    if (!touches_.empty())
        return;
    // The gesture is over once its last touch has gone; a recogniser still possible waits for
    // more touches (the next tap of a double tap).
    if (state_ == State::Began || state_ == State::Changed)
        setState(State::Cancelled);
    // A recogniser still in Possible keeps its state; any other state is reset for the next
    // gesture.
    if (state_ != State::Possible)
        reset();
}

void addGestureRecognizer(View* view, GestureRecognizer* recognizer) {
    if (!view || !recognizer)
        return;
    if (recognizer->view_ && recognizer->view_ != view)
        removeGestureRecognizer(recognizer->view_, recognizer);
    // The view becomes the QObject parent, which both gives it ownership and makes the recogniser
    // show up in gestureRecognizers.
    recognizer->setParent(view);
    recognizer->view_ = view;
}

void removeGestureRecognizer(View* view, GestureRecognizer* recognizer) {
    // A recogniser attached to a different view, or to none, is left alone.
    if (!view || !recognizer || recognizer->view() != view)
        return;
    delete recognizer;
}

std::vector<GestureRecognizer*> gestureRecognizers(const View* view) {
    std::vector<GestureRecognizer*> out;
    if (!view)
        return out;
    // Filters the view's children by type, so other QObject children are skipped.
    for (QObject* child : view->children())
        if (auto* r = qobject_cast<GestureRecognizer*>(child))
            out.push_back(r);
    return out;
}

} // namespace pellwick
