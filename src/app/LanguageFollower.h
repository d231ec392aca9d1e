#pragma once

#include "platform/Localization.h"

#include <QObject>

#include <utility>

namespace pellwick {

/// Keeps an object's localised texts in step with the language, for the labels and buttons that
/// interface files wake: `follow` applies them at once and again after every change of language,
/// and connects only the first time, however often the object is woken.
class LanguageFollower {
public:
    template <typename Apply>
    void follow(QObject* owner, Apply apply) {
        apply();
        if (following_)
            return;
        following_ = true;
        QObject::connect(&Localization::instance(), &Localization::languageChanged, owner,
                         std::move(apply));
    }

private:
    bool following_ = false;
};

} // namespace pellwick
