#include "app/RatingPrompt.h"

#include "platform/Localization.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/StoreReview.h"

namespace pellwick {

QString ratingPromptTitle() {
    return QStringLiteral("Pellwick");
}

QString ratingPromptMessage() {
    return localized(
        QStringLiteral("You see how easy that was?\n\U0001F970\U0001F970\U0001F970\n\nKindly "
                       "spare a moment to leave us a review! Your support will help us a "
                       "lot.\n\U0001F499\U0001F499\U0001F499\U0001F499"));
}

void showRatingPrompt(ViewController* presenter) {
    if (!presenter)
        return;
    auto* alert = new AlertController(ratingPromptTitle(), ratingPromptMessage(),
                                      AlertController::Style::Alert);
    alert->addAction({localized(QStringLiteral("Yes, sure")), AlertAction::Style::Destructive,
                      [](const AlertAction&) {
                          Preferences::standard().setBoolean(userRatedKey, true);
                          StoreReview::openReviewPage();
                      }});
    alert->addAction({localized(QStringLiteral("later")), AlertAction::Style::Cancel, {}});
    presenter->present(alert, true);
}

} // namespace pellwick
