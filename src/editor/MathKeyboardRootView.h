#pragma once

#include "editor/KeyboardPage.h"
#include "editor/MathKeyboard.h"
#include "editor/MathKeyboardModel.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceObject.h"
#include "platform/ui/TouchResponder.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <array>
#include <memory>

namespace pellwick {

class ShapeLayer;

/// The on-screen maths keyboard: four pages behind four tabs, and the popup of a key's
/// alternatives, drawn above the key while a finger is on it. The program has one, the shared
/// instance, which every editor uses as its input view.
class MathKeyboardRootView : public View,
                             public TouchResponder,
                             public InterfaceObject,
                             public MathKeyboard {
    Q_OBJECT
    Q_PROPERTY(pellwick::View* contentView MEMBER contentView)
    Q_PROPERTY(pellwick::Button* numbersTab MEMBER numbersTab)
    Q_PROPERTY(pellwick::Button* lettersTab MEMBER lettersTab)
    Q_PROPERTY(pellwick::Button* functionsTab MEMBER functionsTab)
    Q_PROPERTY(pellwick::Button* operationsTab MEMBER operationsTab)
    Q_PROPERTY(pellwick::View* popMaskView MEMBER popMaskView)

public:
    static constexpr int pageCount = 4;
    /// The interface files of the pages, in page order.
    static const std::array<const char*, pageCount> pageFiles;

    static const QColor tabColor;
    static const QColor selectedTabColor;
    static const QColor balloonColor;
    static const QColor highlightColor;

    explicit MathKeyboardRootView(const QRectF& frame = {});
    ~MathKeyboardRootView() override;

    /// The program's keyboard, made from its interface file on first use.
    static MathKeyboardRootView* sharedInstance();
    /// A new keyboard from the interface file "MathKeyboardRootView". When that
    /// file cannot be loaded, the problem is logged and a keyboard without tabs is made.
    static MathKeyboardRootView* load();
    /// Where the keyboard's interface files, images and font are looked up.
    static Bundle getMathKeyboardResourcesBundle();

    // Outlets.
    QPointer<View> contentView;
    QPointer<Button> numbersTab, lettersTab, functionsTab, operationsTab;
    QPointer<View> popMaskView;

    bool isPopupSubKeyView() const { return isPopupSubKeyView_; }
    /// True when the current popup's alternatives run rightwards from its key.
    bool subDirectLeft() const { return subDirectLeft_; }
    KeyboardPage* currentKeyboard() const { return currentKeyboard_; }
    const std::vector<KeyboardPage*>& keyboards() const { return keyboards_; }
    int currentTab() const { return currentTab_; }
    const MathKeyboardModels& keyArray() const { return keyArray_; }
    ShapeLayer* popLayer() const { return popLayer_.get(); }
    View* popSubView() const { return popSubView_; }
    QRectF popSubViewFrame() const { return popSubViewFrame_; }

    /// Selects a page and marks its tab.
    Q_INVOKABLE void switchKeyboard(int index);
    /// The tab buttons' action: the page of the sender's tag.
    Q_INVOKABLE void switchTabs(QObject* sender);
    void switchToDefaultTab() { switchKeyboard(0); }
    /// Selects a page and leaves the tabs as they are.
    void switchMathKeyboard(int index);
    void greyTabButtons();
    /// Brings a page to the front with a 0.1 s cross-fade.
    void assignAndAnimateKeyboard(int index);
    static void addFullSizeView(View* view, View* container);

    void startedEditing(View* editor) override;
    void finishedEditing(View* editor) override;

    /// Opens the popup of `keys` above `sender`, replacing any popup still open.
    void showPopupViewWith(const MathKeyboardModels& keys, View* sender);
    /// Highlights the alternative `keyArray()[index]`.
    void updatePopupView(int index);
    void hidePopView();
    /// The balloon above `key` (in this view's coordinates) for the current alternatives; sets
    /// the direction and the row's frame.
    QPainterPath getBezierPathOfPopViewFrom(const QRectF& key);
    /// The slot of the row under `point` (in this view's coordinates).
    int getIndexOfSubViewByTouchLocation(const QPointF& point) const;

    void awakeFromNib() override;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    Button* tabButton(int index) const;
    /// The alternative shown in the slot under `touches`' last touch; null when none.
    MathKeyboardModel* alternativeUnder(const TouchSet& touches) const;
    void commit(MathKeyboardModel& alternative);
    void closePopup();

    bool isPopupSubKeyView_ = false;
    bool subDirectLeft_ = true;
    QPointer<KeyboardPage> currentKeyboard_;
    MathKeyboardModels keyArray_;
    std::shared_ptr<ShapeLayer> popLayer_;
    View* popSubView_ = nullptr;
    std::vector<KeyboardPage*> keyboards_;
    int currentTab_ = -1;
    QRectF popSubViewFrame_;
};

} // namespace pellwick
