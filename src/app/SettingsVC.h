#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

namespace pellwick {

/// A row of the settings menu: its icon and its title.
class SettingsTVC : public TableViewCell {
    Q_OBJECT
    Q_PROPERTY(pellwick::Label* titleLbl MEMBER titleLbl)
    Q_PROPERTY(pellwick::ImageView* iconIV MEMBER iconIV)

public:
    explicit SettingsTVC(const QRectF& frame = {})
        : TableViewCell(frame) {}
    Label* titleLbl = nullptr;
    ImageView* iconIV = nullptr;
};

/// The menu: bookmarks, the privacy policy, the terms of use, a contact mail and the review.
class SettingsVC : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(pellwick::TableView* itemTbl MEMBER itemTbl)

public:
    SettingsVC();
    ~SettingsVC() override;

    TableView* itemTbl = nullptr;

    /// The title keys of the rows, in order.
    static const QStringList& rowTitleKeys();

    Q_INVOKABLE void onBtnBack(QObject* sender);
    /// A web page inside the program; an address that is not a URL does nothing.
    void openInAppBrowser(const QString& address);
    /// An address handed to the system; one that is not a URL does nothing.
    void openExternally(const QString& address);

    int numberOfRows(TableView&, int) override { return int(rowTitleKeys().size()); }
    TableViewCell* cellForRow(TableView& table, const IndexPath& indexPath) override;
    void didSelectRow(TableView& table, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
};

} // namespace pellwick
