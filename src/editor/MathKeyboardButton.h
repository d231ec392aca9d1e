#pragma once

#include "editor/MathKeyboardModel.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchResponder.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QString>

#include <optional>

namespace pellwick {

class Button;
class ImageView;
class MathKeyboardRootView;

/// A key of the maths keyboard. The moment a finger touches it, it opens the keyboard's popup
/// with its alternatives; the keyboard tracks the finger and commits the alternative under it
/// when it lifts. The alternatives follow from the key's title and are made on the first touch.
class MathKeyboardButton : public View, public TouchResponder {
    Q_OBJECT
    Q_PROPERTY(QString titleStr READ titleStr WRITE setTitleStr)
    Q_PROPERTY(pellwick::Image image READ image WRITE setImage)
    Q_PROPERTY(QColor tintCol READ tintCol WRITE setTintCol)
    Q_PROPERTY(bool hasMultiKey READ hasMultiKey WRITE setHasMultiKey)

public:
    explicit MathKeyboardButton(const QRectF& frame = {});
    ~MathKeyboardButton() override;

    /// The title; also what decides the alternatives. Empty for none.
    const QString& titleStr() const { return titleStr_; }
    void setTitleStr(const QString& title);
    /// Shown instead of the title when set.
    const Image& image() const { return image_; }
    void setImage(const Image& image);
    /// The title's colour, or the image's tint.
    const QColor& tintCol() const { return tintCol_; }
    void setTintCol(const QColor& colour);
    /// Whether the key offers several alternatives; shows the expand mark.
    bool hasMultiKey() const { return hasMultiKey_; }
    void setHasMultiKey(bool multi);

    Button* keyBtn() const { return keyBtn_; }
    ImageView* expandMarkIV() const { return expandMarkIV_; }

    /// The alternatives, once made; set back to none to have them made again.
    const std::optional<MathKeyboardModels>& keyList() const { return keyList_; }
    void setKeyList(std::optional<MathKeyboardModels> list) { keyList_ = std::move(list); }

    /// Opens the popup, as a touch going down does.
    void tappedKey();
    void buildKeyList();
    /// A new alternative: a button showing the image, or else the title in near black.
    static std::shared_ptr<MathKeyboardModel> makeKeyModel(const QString& title, const Image* image,
                                                           MathKeyboardModel::Callback action);

    void setupKey();
    void layoutSubviews() override;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

    /// The keyboard this key belongs to: the root view it sits in, or else the shared one.
    MathKeyboardRootView* rootView() const;

private:
    QString titleStr_;
    Image image_;
    QColor tintCol_ = Qt::black;
    bool hasMultiKey_ = false;
    Button* keyBtn_;
    ImageView* expandMarkIV_;
    std::optional<MathKeyboardModels> keyList_;
};

} // namespace pellwick
