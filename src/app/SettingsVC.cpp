/*
 * The settings menu: a fixed table of five rows whose titles are localisation keys and whose icons
 * are a parallel array, both indexed by row. Choosing a row pushes the bookmark screen, opens the
 * privacy or terms page in the in-app browser, composes a contact mail or opens the store review
 * page. Each address is read from Settings, and pages must also pass a strict URL check before
 * being handed off. The table reloads whenever the language changes, so the titles follow it.
 */
#include "app/SettingsVC.h"

#include "app/SavedSolutionsListVC.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/HandOff.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoreReview.h"
#include "platform/ui/Storyboard.h"

#include <QUrl>

#include <optional>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(SettingsVC);
PELLWICK_INTERFACE_CLASS(SettingsTVC);

namespace {

// Must match rowTitleKeys in order and count: cellForRow indexes this array with a row it checks
// only against the keys.
const char* const rowIcons[] = {"ic_saved", "ic_privacy", "ic_terms", "ic_contact", "ic_rate"};

// The address of a page or mail setting; a missing or malformed one is said on the console.
std::optional<QString> address(Setting setting) {
    // The value is either the string or an error; on an error its description is logged and no
    // address is returned.
    auto value = Settings::current().value(setting);
    if (!value) {
        logLine(value.error().localizedDescription);
        return std::nullopt;
    }
    return *value;
}

std::optional<QUrl> toUrl(const QString& address) {
    // StrictMode refuses malformed input, and the scheme check also refuses a bare host and path
    // written without a scheme.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

SettingsVC::SettingsVC() = default;
SettingsVC::~SettingsVC() = default;

const QStringList& SettingsVC::rowTitleKeys() {
    static const QStringList keys = {QStringLiteral("Saved"), QStringLiteral("Privacy Policy"),
                                     QStringLiteral("Terms of use"), QStringLiteral("Contact"),
                                     QStringLiteral("Rate us")};
    return keys;
}

void SettingsVC::viewDidLoad() {
    ViewController::viewDidLoad();
    // With the table outlet unset, nothing is wired and the screen shows no rows.
    if (itemTbl) {
        itemTbl->setTableDelegate(this);
        itemTbl->setDataSource(this);
    }
    // The titles follow a language change.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        if (itemTbl)
            itemTbl->reloadData();
    });
}

void SettingsVC::onBtnBack(QObject*) {
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}

TableViewCell* SettingsVC::cellForRow(TableView& table, const IndexPath& indexPath) {
    TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("SettingsTVC"), indexPath);
    auto* row = qobject_cast<SettingsTVC*>(cell);
    // A cell of another class, or a row outside the key list, goes back unfilled.
    if (!row || indexPath.row < 0 || indexPath.row >= rowTitleKeys().size())
        return cell;
    if (row->titleLbl)
        row->titleLbl->setText(localized(rowTitleKeys()[indexPath.row]));
    if (row->iconIV)
        row->iconIV->setImage(imageNamed(QString::fromLatin1(rowIcons[indexPath.row])));
    return cell;
}

void SettingsVC::didSelectRow(TableView& table, const IndexPath& indexPath) {
    // The row is deselected first, even for rows that then do nothing.
    table.deselectRow(indexPath, true);
    switch (indexPath.row) {
    case 0: {
        const Storyboard* board = storyboard();
        auto* bookmarks =
            board
                ? board->instantiateViewController<MathBookmarkVC>(QStringLiteral("MathBookmarkVC"))
                : nullptr;
        if (!bookmarks)
            return;
        // Without a navigation controller nothing would own the new screen, so it is deleted.
        if (NavigationController* nav = navigationController())
            nav->pushViewController(bookmarks, true);
        else
            delete bookmarks;
        return;
    }
    case 1:
        if (auto a = address(Setting::PrivacyUrl))
            openInAppBrowser(*a);
        return;
    case 2:
        if (auto a = address(Setting::TermsUrl))
            openInAppBrowser(*a);
        return;
    case 3:
        // Without mail on the device the row does nothing, and the contact address is not even
        // read.
        if (!handoff::canSendMail())
            return;
        if (auto mail = address(Setting::ContactMail))
            handoff::composeMail({*mail}, localized(QStringLiteral("Pellwick contact")), {});
        return;
    case 4:
        StoreReview::openReviewPage();
        return;
    default:
        return;
    }
}

void SettingsVC::openInAppBrowser(const QString& address) {
    if (auto url = toUrl(address))
        handoff::openInAppBrowser(*url);
}

void SettingsVC::openExternally(const QString& address) {
    if (auto url = toUrl(address))
        handoff::openUrl(*url);
}

} // namespace pellwick
