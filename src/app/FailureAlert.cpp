/*
 * Picks the failure popup's title and text: a network failure shows its own description, and
 * anything else shows the caller's text under a generic title.
 */
#include "app/FailureAlert.h"

#include "app/ScreenHelpers.h"
#include "platform/Localization.h"

namespace pellwick {

QString networkFailureTitle() {
    return localized(QStringLiteral("Network error"));
}

void showRoadFailure(ViewController* screen, const Error* networkFailure,
                     const QString& otherwise) {
    if (networkFailure)
        showError(screen, networkFailureTitle(), networkFailure->localizedDescription);
    else
        showError(screen, localized(QStringLiteral("Error")), otherwise);
}

} // namespace pellwick
