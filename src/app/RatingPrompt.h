#pragma once

#include <QString>

namespace pellwick {

class ViewController;

/// The preference that is true once the user has agreed to review the program.
inline const QString userRatedKey = QStringLiteral("user_rated");

/// The store-review alert: "Yes, sure" records the agreement and opens the review address,
/// "later" closes it until the next occasion.
void showRatingPrompt(ViewController* presenter);
/// The prompt's texts.
QString ratingPromptTitle();
QString ratingPromptMessage();

} // namespace pellwick
