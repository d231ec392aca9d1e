#include "solver/SolveQuery.h"

#include "platform/Settings.h"
#include "solver/QueryBuilder.h"

namespace pellwick {

namespace {

// Already in encoded form; the service wants "output=json" on both sides of the pod state.
constexpr char solveSuffix[] = "&output=json&podstate=Result__Step-by-step+solution&output=json";

QString withSuffix(const QUrl& url) {
    return QString::fromUtf8(url.toEncoded()) + QLatin1String(solveSuffix);
}

} // namespace

QString solveInput(const QString& latex) {
    QString text = latex;
    // The order matters: spaces become "+" only after the problem's own "+" are spelled out.
    text.replace(QLatin1Char('+'), QLatin1String("Plus"));
    text.replace(QLatin1Char('-'), QLatin1String("Minus"));
    text.replace(QLatin1String(" {"), QLatin1String("{"));
    text.replace(QLatin1Char(' '), QLatin1Char('+'));
    return QLatin1String("solve+") + text;
}

std::optional<QString> buildSolveQueryURL(const QString& latex, const QString& baseUrl,
                                          const QString& appID) {
    const std::optional<QUrl> url = QueryBuilder(solveInput(latex), appID).url(baseUrl);
    if (!url)
        return std::nullopt;
    return withSuffix(*url);
}

Expected<QString> buildSolveQueryURL(const QString& latex) {
    const Expected<QString> appID = Settings::current().value(Setting::AnswerAppId);
    if (!appID)
        return Unexpected{appID.error()};
    const Expected<QUrl> url = QueryBuilder(solveInput(latex), *appID).url();
    if (!url)
        return Unexpected{url.error()};
    return withSuffix(*url);
}

} // namespace pellwick
