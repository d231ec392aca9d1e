#pragma once

#include <QString>

namespace pellwick {

class ViewController;
class Window;

/// The preference that is true once the user has agreed to review the program.
inline const QString userRatedKey = QStringLiteral("user_rated");

/// The store-review alert: "Yes, sure" records the agreement and opens the review address,
/// "later" closes it until the next occasion.
void showRatingPrompt(ViewController* presenter);
/// Makes and draws the prompt unshown once `window`'s frames pause, unless the user has agreed
/// already, and keeps it for its first showing: its text (emoji among it) is then drawn.
void drawRatingPromptAhead(Window& window);
/// The prompt's texts.
QString ratingPromptTitle();
QString ratingPromptMessage();

} // namespace pellwick
