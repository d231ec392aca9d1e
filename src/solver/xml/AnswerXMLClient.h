#pragma once

#include "platform/Expected.h"
#include "platform/net/UrlSession.h"
#include "solver/QueryBuilder.h"
#include "solver/xml/AnswerXMLParser.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace pellwick {

/// A client of the answer service that hands back the raw answer, or the answer read as an XML
/// element tree. Callbacks run on the main thread; XML is read on a background thread.
class AnswerXMLClient {
public:
    using DataCallback = std::function<void(Expected<QByteArray>)>;
    using XMLCompletion = std::function<void(AnswerXMLParser::Outcome)>;

    explicit AnswerXMLClient(QString appID);
    virtual ~AnswerXMLClient();

    /// Sends the query for `input` made with this client's application identifier.
    virtual QueryBuilder query(const QString& input, DataCallback dataCallback);
    /// Sends `builder`'s query, returned unchanged at once; the answer comes later.
    virtual QueryBuilder send(const QueryBuilder& builder, DataCallback dataCallback);
    virtual QueryBuilder queryXML(const QString& input, XMLCompletion xmlCompletion);
    virtual QueryBuilder sendXML(const QueryBuilder& builder, XMLCompletion xmlCompletion);

    const QString& appID() const { return appID_; }

private:
    QString appID_;
    UrlSession session_;
};

} // namespace pellwick
