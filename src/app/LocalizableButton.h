#pragma once

#include "app/LanguageFollower.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceObject.h"

namespace pellwick {

/// A button whose normal title is the localised text of `key`, set again whenever the language
/// changes; its font and colours stay as the interface file set them. Without a key it keeps
/// its title.
class LocalizableButton : public Button, public InterfaceObject {
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey)

public:
    explicit LocalizableButton(const QRectF& frame = {});
    ~LocalizableButton() override;

    const QString& key() const { return key_; }
    void setKey(const QString& key) { key_ = key; }

    void awakeFromNib() override;
    /// Applies the localised text of the key again.
    Q_INVOKABLE void setText();

private:
    QString key_;
    LanguageFollower language_;
};

} // namespace pellwick
