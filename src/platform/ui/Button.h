/*
 * Declares a button control whose title, title colour and image are stored per control state and
 * resolved with fallback. Each per-state Q_PROPERTY names private accessors generated by a macro.
 * Each accessor forwards to the public state-taking getter or setter with a fixed state, so
 * setting selectedTitle through the meta-object system equals setTitle(t, Selected). The button
 * holds a title label and an image view. refresh, called from every setter and on state changes,
 * copies the resolved values into them.
 */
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
    Q_PROPERTY(Type buttonType READ buttonType WRITE setButtonType)
    Q_PROPERTY(QFont font READ font WRITE setFont)
    // A title, title colour and image per state; the plain names are the normal state's.
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor)
    Q_PROPERTY(pellwick::Image image READ image WRITE setImage)
    Q_PROPERTY(QString highlightedTitle READ titleHighlighted WRITE setTitleHighlighted)
    Q_PROPERTY(
        QColor highlightedTitleColor READ titleColorHighlighted WRITE setTitleColorHighlighted)
    Q_PROPERTY(pellwick::Image highlightedImage READ imageHighlighted WRITE setImageHighlighted)
    Q_PROPERTY(QString selectedTitle READ titleSelected WRITE setTitleSelected)
    Q_PROPERTY(QColor selectedTitleColor READ titleColorSelected WRITE setTitleColorSelected)
    Q_PROPERTY(pellwick::Image selectedImage READ imageSelected WRITE setImageSelected)
    Q_PROPERTY(QString disabledTitle READ titleDisabled WRITE setTitleDisabled)
    Q_PROPERTY(QColor disabledTitleColor READ titleColorDisabled WRITE setTitleColorDisabled)
    Q_PROPERTY(pellwick::Image disabledImage READ imageDisabled WRITE setImageDisabled)

public:
    // Q_ENUM registers the names so the buttonType property can be read and written by name
    // through the meta-object system.
    enum class Type { Custom = 0, System = 1 };
    Q_ENUM(Type)

    explicit Button(const QRectF& frame = {}, Type type = Type::Custom);
    ~Button() override;

    Type buttonType() const { return type_; }
    void setButtonType(Type type);

    // The state is an exact key; a combination such as Highlighted|Selected is stored under that
    // combination only.
    void setTitle(const QString& title, ControlStates state = ControlState::Normal);
    QString title(ControlStates state = ControlState::Normal) const;
    void setTitleColor(const QColor& color, ControlStates state = ControlState::Normal);
    // Gives an invalid colour when nothing is set for the state or its fallbacks;
    // currentTitleColor then picks a default.
    QColor titleColor(ControlStates state = ControlState::Normal) const;
    void setImage(const Image& image, ControlStates state = ControlState::Normal);
    // Gives a null image when nothing is set for the state or its fallbacks.
    Image image(ControlStates state = ControlState::Normal) const;

    QString currentTitle() const { return title(state()); }
    // Unlike the stored colour, never invalid: it falls back to white, a fixed grey or the tint
    // colour by type and state.
    QColor currentTitleColor() const;
    Image currentImage() const { return image(state()); }

    /// The title's font (the title label's).
    QFont font() const;
    // Also requests layout, since the title's size may change.
    void setFont(const QFont& font);

    // Changing these subviews directly is overwritten by the next refresh, which resets text,
    // colour, image and image alpha.
    Label* titleLabel() const { return titleLabel_; }
    ImageView* imageView() const { return imageView_; }

    // Width is title plus image, height the larger of the two.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    // Re-resolves and shows the title, colour and image for the new state.
    void stateDidChange() override;

private:
    // The per-state properties above.
#define PELLWICK_BUTTON_STATE(State)                                                               \
    QString title##State() const {                                                                 \
        return title(ControlState::State);                                                         \
    }                                                                                              \
    void setTitle##State(const QString& t) {                                                       \
        setTitle(t, ControlState::State);                                                          \
    }                                                                                              \
    QColor titleColor##State() const {                                                             \
        return titleColor(ControlState::State);                                                    \
    }                                                                                              \
    void setTitleColor##State(const QColor& c) {                                                   \
        setTitleColor(c, ControlState::State);                                                     \
    }                                                                                              \
    Image image##State() const {                                                                   \
        return image(ControlState::State);                                                         \
    }                                                                                              \
    void setImage##State(const Image& i) {                                                         \
        setImage(i, ControlState::State);                                                          \
    }
    // Each expansion gives six accessors for one state, such as titleHighlighted and
    // setTitleHighlighted, named to match the READ and WRITE entries above.
    PELLWICK_BUTTON_STATE(Highlighted)
    PELLWICK_BUTTON_STATE(Selected)
    PELLWICK_BUTTON_STATE(Disabled)
#undef PELLWICK_BUTTON_STATE

private:
    // One fallback routine serves all three maps; it returns a default-constructed T on a miss.
    template <typename T>
    T lookUp(const std::map<unsigned, T>& values, ControlStates state) const;
    void refresh();

    Type type_;
    // Keys are ControlStates::toInt() values; a missing key means "not set", which is what lets
    // lookUp fall back.
    std::map<unsigned, QString> titles_;
    std::map<unsigned, QColor> titleColors_;
    std::map<unsigned, Image> images_;
    // Created in the constructor and added as subviews there; never null afterwards.
    Label* titleLabel_;
    ImageView* imageView_;
};

} // namespace pellwick
