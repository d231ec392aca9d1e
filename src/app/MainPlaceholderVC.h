#pragma once

#include "platform/ui/ViewController.h"

namespace pellwick {

/// The root of "MainNav" until the main screen comes: the name of the program and the way to
/// the history and the settings.
class MainPlaceholderVC : public ViewController {
    Q_OBJECT

public:
    MainPlaceholderVC();
    ~MainPlaceholderVC() override;

    Q_INVOKABLE void onBtnHistory(QObject* sender);
    Q_INVOKABLE void onBtnSettings(QObject* sender);

private:
    void push(const QString& identifier);
};

} // namespace pellwick
