/*
 * Sends queries to the answer service and routes the reply to callbacks. query and queryXML build
 * a QueryBuilder from the stored application identifier and pass it to send or sendXML. sendXML
 * wraps its completion in a data callback for send, parses the body on a background thread and
 * posts the outcome back to the main queue.
 */
#include "solver/xml/AnswerXMLClient.h"

#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/net/HttpClient.h"

namespace pellwick {

AnswerXMLClient::AnswerXMLClient(QString appID)
    : appID_(std::move(appID)) {}

AnswerXMLClient::~AnswerXMLClient() = default;

QueryBuilder AnswerXMLClient::query(const QString& input, DataCallback dataCallback) {
    return send(QueryBuilder(input, appID_), std::move(dataCallback));
}

QueryBuilder AnswerXMLClient::send(const QueryBuilder& builder, DataCallback dataCallback) {
    const auto query = builder.url();
    if (!query) {
        logLine(query.error().localizedDescription);
        // A URL that cannot be built never reaches the network. The error is logged and handed to
        // the callback later on the main queue, and the builder is still returned.
        dispatchMain([error = query.error(), dataCallback = std::move(dataCallback)] {
            if (dataCallback)
                dataCallback(Unexpected{error});
        });
        return builder;
    }
    const auto url = query->toString(QUrl::FullyEncoded) + "&output=json";

    // The first answer is only shown on the console.
    HttpClient::getJson(url, [](Expected<nlohmann::json> answer) {
        logLine(answer ? QString::fromStdString(answer->dump())
                       : answer.error().localizedDescription);
    });
    HttpClient::getData(url, [dataCallback = std::move(dataCallback)](Expected<QByteArray> body) {
        if (dataCallback)
            dataCallback(std::move(body));
    });
    return builder;
}

QueryBuilder AnswerXMLClient::queryXML(const QString& input, XMLCompletion xmlCompletion) {
    return sendXML(QueryBuilder(input, appID_), std::move(xmlCompletion));
}

QueryBuilder AnswerXMLClient::sendXML(const QueryBuilder& builder, XMLCompletion xmlCompletion) {
    return send(builder, [xmlCompletion = std::move(xmlCompletion)](Expected<QByteArray> body) {
        if (!body) {
            if (xmlCompletion)
                xmlCompletion(body.error());
            return;
        }
        // Each body gets a fresh parser, so parses on background threads share no parser state;
        // the completion is copied into both hops.
        dispatchBackground([xml = std::move(body).value(), xmlCompletion] {
            auto outcome = AnswerXMLParser().parse(xml);
            dispatchMain([outcome = std::move(outcome), xmlCompletion] {
                if (xmlCompletion)
                    xmlCompletion(outcome);
            });
        });
    });
}

} // namespace pellwick
