#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace pellwick {

/// Hand-offs to the rest of the desktop: web pages, mail and the store's review page all leave
/// the program through the desktop's URL handlers. Main thread only.
namespace handoff {

/// Opens `url` with the desktop's handler for its scheme; false when none took it or the URL
/// is not valid.
bool openUrl(const QUrl& url);
/// A web page "inside" the program: the desktop's browser here.
bool openInAppBrowser(const QUrl& url);

/// Mail goes out as a mailto: address, so there is always a way to write one.
bool canSendMail();
/// The mailto: address with the recipients, subject and body (empty parts left out).
QUrl mailtoUrl(const QStringList& recipients, const QString& subject, const QString& body);
bool composeMail(const QStringList& recipients, const QString& subject, const QString& body);

/// Pictures are reached through file dialogs, so access is always granted.
enum class PhotoAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
PhotoAuthorization photoLibraryAuthorizationStatus();
/// Answers on the main queue.
void requestPhotoLibraryAuthorization(std::function<void(PhotoAuthorization)> handler);

} // namespace handoff
} // namespace pellwick
