/*
 * Pushes the history or settings screen, made by the storyboard this controller came from, onto
 * its navigation controller when the matching button is tapped.
 */
#include "app/MainPlaceholderVC.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(MainPlaceholderVC);

MainPlaceholderVC::MainPlaceholderVC() = default;
MainPlaceholderVC::~MainPlaceholderVC() = default;

void MainPlaceholderVC::onBtnHistory(QObject*) {
    push(QStringLiteral("MathHistoryVC"));
}

void MainPlaceholderVC::onBtnSettings(QObject*) {
    push(QStringLiteral("SettingsVC"));
}

void MainPlaceholderVC::push(const QString& identifier) {
    const Storyboard* board = storyboard();
    NavigationController* nav = navigationController();
    // Without a storyboard or a navigation controller, or for an identifier the storyboard cannot
    // make, the tap does nothing.
    if (!board || !nav)
        return;
    if (auto* next = board->instantiateViewController<ViewController>(identifier))
        nav->pushViewController(next, true);
}

} // namespace pellwick
