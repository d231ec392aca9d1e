/*
 * Builds the store-review alert and presents it on request. drawRatingPromptAhead can build it
 * while the window is idle, render it once unseen and keep it in `readied`. showRatingPrompt then
 * presents that kept alert, or a new one if none is kept, and clears the slot, so each alert is
 * shown only once.
 */
#include "app/RatingPrompt.h"

#include "platform/Localization.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/StoreReview.h"
#include "platform/ui/Window.h"

#include <QPointer>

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

namespace {

AlertController* makeRatingPrompt() {
    auto* alert = new AlertController(ratingPromptTitle(), ratingPromptMessage(),
                                      AlertController::Style::Alert);
    alert->addAction({localized(QStringLiteral("Yes, sure")), AlertAction::Style::Destructive,
                      [](const AlertAction&) {
                          // The agreement is recorded before the review page opens, so later
                          // checks of userRatedKey suppress the prompt even if opening the page
                          // fails.
                          Preferences::standard().setBoolean(userRatedKey, true);
                          StoreReview::openReviewPage();
                      }});
    alert->addAction({localized(QStringLiteral("later")), AlertAction::Style::Cancel, {}});
    return alert;
}

// The prompt drawn ahead, kept with its pictures and fonts until it is shown.
QPointer<AlertController> readied;

} // namespace

void showRatingPrompt(ViewController* presenter) {
    if (!presenter)
        return;
    AlertController* alert = readied ? readied.data() : makeRatingPrompt();
    // Cleared so a later call builds a fresh alert rather than presenting the same one again.
    readied = nullptr;
    presenter->present(alert, true);
}

void drawRatingPromptAhead(Window& window) {
    // The test runs both now and at idle time, because the user may agree in between.
    if (Preferences::standard().boolean(userRatedKey))
        return;
    window.whenIdle([window = QPointer<Window>(&window)] {
        // At most one alert is kept; a window destroyed before idle leaves nothing to do.
        if (!window || readied || Preferences::standard().boolean(userRatedKey))
            return;
        AlertController* alert = makeRatingPrompt();
        alert->setParent(window);
        // Sized to the window so the unshown drawing lays it out as it will appear.
        alert->view()->setFrame(QRectF(QPointF(0, 0), window->pointSize()));
        window->drawUnshown(*alert->view());
        readied = alert;
    });
}

} // namespace pellwick
