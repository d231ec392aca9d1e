#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <map>

namespace pellwick {

class ImageView;
class Label;

/// A control with a title and an image, each set per state. A value not set for the current
/// state falls back to the selected state's (when selected) and then to the normal one.
/// A system button draws its title and images in the tint colour and dims while pressed; a
/// custom button shows exactly what it is given.
class Button : public Control {
    Q_OBJECT

public:
    enum class Type { Custom = 0, System = 1 };

    explicit Button(const QRectF& frame = {}, Type type = Type::Custom);
    ~Button() override;

    Type buttonType() const { return type_; }
    void setButtonType(Type type);

    void setTitle(const QString& title, ControlStates state = ControlState::Normal);
    QString title(ControlStates state = ControlState::Normal) const;
    void setTitleColor(const QColor& color, ControlStates state = ControlState::Normal);
    QColor titleColor(ControlStates state = ControlState::Normal) const;
    void setImage(const Image& image, ControlStates state = ControlState::Normal);
    Image image(ControlStates state = ControlState::Normal) const;

    QString currentTitle() const { return title(state()); }
    QColor currentTitleColor() const;
    Image currentImage() const { return image(state()); }

    /// The title's font (the title label's).
    QFont font() const;
    void setFont(const QFont& font);

    Label* titleLabel() const { return titleLabel_; }
    ImageView* imageView() const { return imageView_; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    void stateDidChange() override;

private:
    template <typename T>
    T lookUp(const std::map<unsigned, T>& values, ControlStates state) const;
    void refresh();

    Type type_;
    std::map<unsigned, QString> titles_;
    std::map<unsigned, QColor> titleColors_;
    std::map<unsigned, Image> images_;
    Label* titleLabel_;
    ImageView* imageView_;
};

} // namespace pellwick
