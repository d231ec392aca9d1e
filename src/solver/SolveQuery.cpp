#include "solver/SolveQuery.h"

#include "solver/QueryBuilder.h"

namespace pellwick {

namespace {

// Already in encoded form; the service wants "output=json" on both sides of the pod state.
constexpr char solveSuffix[] = "&output=json&podstate=Result__Step-by-step+solution&output=json";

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

QString buildSolveQueryURL(const QString& latex, const QUrl& base, const QString& appID) {
    const QUrl url = QueryBuilder(solveInput(latex), appID).url(base);
    if (!url.isValid())
        return {};
    return QString::fromLatin1(url.toEncoded()) + QLatin1String(solveSuffix);
}

} // namespace pellwick
