#pragma once

#include "app/LanguageFollower.h"
#include "platform/ui/InterfaceObject.h"
#include "platform/ui/Label.h"

namespace pellwick {

/// A label whose text is the localised text of `key`, followed by `extraTextToAppend`, set again
/// whenever the language changes. Without a key it keeps the text it was given.
class LocalizableLabel : public Label, public InterfaceObject {
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey)
    Q_PROPERTY(QString extraTextToAppend READ extraTextToAppend WRITE setExtraTextToAppend)

public:
    explicit LocalizableLabel(const QRectF& frame = {});
    ~LocalizableLabel() override;

    const QString& key() const { return key_; }
    void setKey(const QString& key) { key_ = key; }
    const QString& extraTextToAppend() const { return extra_; }
    void setExtraTextToAppend(const QString& extra) { extra_ = extra; }

    void awakeFromNib() override;
    using Label::setText;
    /// Applies the localised text of the key again.
    Q_INVOKABLE void setText();

private:
    QString key_;
    QString extra_;
    LanguageFollower language_;
};

} // namespace pellwick
