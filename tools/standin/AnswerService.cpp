// The answer service stand-in: GET <base>/query answers from canned JSON files, chosen by the
// problem in the "input" item, or worked out for everyday sums and equations. Other problems get
// an answer without result.
#include "StandinServer.h"
#include "WorkedAnswer.h"

#include <QFile>
#include <QRegularExpression>

namespace pellwick::standin {

namespace {

// A problem as the canned table knows it: the input without the "+" that stand for spaces and
// without braces, so that typed and recognised forms of one problem meet.
QString problemKey(QString input) {
    input.remove(QRegularExpression(QStringLiteral("[+{}]")));
    return input;
}

struct CannedAnswer {
    const char* problem; // as `problemKey` writes it
    const char* file;
};

constexpr CannedAnswer cannedAnswers[] = {
    {"solvex^2Minus4=0", "quadratic.json"},
    {"solvex^2Minus2=0", "root.json"},
};

QByteArray cannedFile(const char* name) {
    QFile file(QStringLiteral(":/standin/answer/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("stand-in answer file %s is missing", name);
    return file.readAll();
}

Response answerQuery(const Request& request) {
    QString appID;
    QString input;
    for (const auto& [name, value] : request.queryItems()) {
        if (name == QLatin1String("appid"))
            appID = value;
        else if (name == QLatin1String("input"))
            input = value;
    }
    static const QRegularExpression appIDFormat(QStringLiteral("^[A-Z0-9]{6}-[A-Z0-9]{10}$"));
    if (!appIDFormat.match(appID).hasMatch())
        return Response::json(cannedFile("invalid-appid.json"));
    const QString problem = problemKey(input);
    for (const CannedAnswer& canned : cannedAnswers) {
        if (problem == QLatin1String(canned.problem))
            return Response::json(cannedFile(canned.file));
    }
    if (const auto worked = workedAnswer(input))
        return Response::json(QByteArray::fromStdString(worked->dump(2)));
    return Response::json(cannedFile("no-result.json"));
}

Service answerService() {
    Service service;
    service.name = QStringLiteral("answer");
    service.defaultPort = 8471;
    service.environment = [](const QString& baseUrl) {
        return std::vector<std::pair<QString, QString>>{
            {QStringLiteral("PELLWICK_ANSWER_BASE_URL"), baseUrl},
            {QStringLiteral("PELLWICK_ANSWER_APP_ID"), QStringLiteral("STANDN-0000000001")}};
    };
    service.install = [](Server& server) {
        // The configured base URL may or may not carry the service's "/v2".
        for (const char* path : {"/query", "/v2/query"})
            server.route("GET", QString::fromLatin1(path), answerQuery);
    };
    return service;
}

} // namespace

PELLWICK_STANDIN_SERVICE(answer, answerService());

} // namespace pellwick::standin
