#pragma once

#include "editor/CaretHandle.h"
#include "platform/Timer.h"
#include "platform/ui/View.h"

#include <memory>

namespace pellwick {

class EditableMathLabel;

/// The editor's caret: a bar at the caret point that blinks every 0.5 s while the caret is in a
/// view, held steady for 0.7 s after each move, with a drag handle under it. Sizes scale with
/// the editor's font size, 30 being the unit.
class CaretView : public View {
    Q_OBJECT

public:
    explicit CaretView(EditableMathLabel* editor);
    ~CaretView() override;

    View* blinker() const { return blinker_; }
    CaretHandle* handle() const { return handle_; }
    double scale() const { return scale_; }

    QColor caretColor() const { return caretColor_; }
    void setCaretColor(const QColor& color);
    Timer* blinkTimer() const { return blinkTimer_.get(); }

    /// Puts the bar's top 25 (scaled) points above the caret point `point`.
    void setPosition(QPointF point);
    void setFontSize(double size);
    void showHandle(bool show);

    /// Toggles the bar.
    void blink();
    /// Shows the bar now and keeps it for 0.7 s.
    void delayBlink();

    bool pointInside(const QPointF& point) const override;
    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;

private:
    View* blinker_;
    CaretHandle* handle_;
    double scale_ = 1;
    QColor caretColor_;
    std::unique_ptr<Timer> blinkTimer_;
};

} // namespace pellwick
