#pragma once

#include "platform/Timer.h"
#include "platform/ui/GestureRecognizer.h"

#include <memory>

namespace pellwick {

/// Recognises a number of taps in quick succession, each a press and a release without much
/// movement.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
    Q_PROPERTY(int numberOfTapsRequired READ numberOfTapsRequired WRITE setNumberOfTapsRequired)
    Q_PROPERTY(
        int numberOfTouchesRequired READ numberOfTouchesRequired WRITE setNumberOfTouchesRequired)

public:
    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int taps) { taps_ = std::max(1, taps); }
    int numberOfTouchesRequired() const { return fingers_; }
    void setNumberOfTouchesRequired(int touches) { fingers_ = std::max(1, touches); }

    /// How far a finger may move in a tap, in points.
    static constexpr qreal allowableMovement = 10;

protected:
    bool isDiscrete() const override { return true; }
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void reset() override;

private:
    void waitForNextTap();

    int taps_ = 1;
    int fingers_ = 1;
    int tapsSeen_ = 0;
    QPointF start_;
    std::unique_ptr<Timer> deadline_; // while waiting for the next tap
};

} // namespace pellwick
