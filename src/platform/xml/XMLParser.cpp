/*
 * Turns the byte buffer into delegate calls by pulling tokens from a QXmlStreamReader one at a
 * time and mapping each token kind to a delegate method. It counts element depth as it goes, so a
 * document nested beyond maxDepth stops with an error. Any failure, from the reader or from the
 * depth limit, becomes an Error kept on the parser and passed to parseErrorOccurred. Each call to
 * parse starts over from the beginning of the data and clears the previous error.
 */
#include "platform/xml/XMLParser.h"

#include <QXmlStreamReader>

namespace pellwick {

// Every delegate method does nothing by default, so a delegate overrides only the events it wants.
XMLParserDelegate::~XMLParserDelegate() = default;
void XMLParserDelegate::parserDidStartDocument(XMLParser&) {}
void XMLParserDelegate::parserDidEndDocument(XMLParser&) {}
void XMLParserDelegate::didStartElement(XMLParser&, const QString&, const std::optional<QString>&,
                                        const std::optional<QString>&,
                                        const QMap<QString, QString>&) {}
void XMLParserDelegate::didEndElement(XMLParser&, const QString&, const std::optional<QString>&,
                                      const std::optional<QString>&) {}
void XMLParserDelegate::foundCharacters(XMLParser&, const QString&) {}
void XMLParserDelegate::parseErrorOccurred(XMLParser&, const Error&) {}
void XMLParserDelegate::validationErrorOccurred(XMLParser&, const Error&) {}

const QString XMLParser::errorDomain = QStringLiteral("XMLParserErrorDomain");

XMLParser::XMLParser(QByteArray data)
    : data_(std::move(data)) {}

bool XMLParser::parse() {
    error_.reset();
    QXmlStreamReader reader(data_);
    reader.setNamespaceProcessing(processNamespaces_);

    // Without namespace processing, both the URI and the qualified name come back empty, which
    // matches the header's rule that they are given only when namespaces are processed.
    const auto names = [&]() -> std::pair<std::optional<QString>, std::optional<QString>> {
        if (!processNamespaces_)
            return {};
        return {reader.namespaceUri().toString(), reader.qualifiedName().toString()};
    };
    const auto name = [&] {
        return (processNamespaces_ ? reader.name() : reader.qualifiedName()).toString();
    };

    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // Depth is tracked whether or not there is a delegate. With maxDepth 256, the 257th nested
        // start tag stops the walk before the delegate hears of it.
        if (token == QXmlStreamReader::StartElement && ++depth > maxDepth) {
            // A custom error, whose code is the one of nestedTooDeeply.
            reader.raiseError(
                QStringLiteral("Elements are nested more than %1 deep").arg(maxDepth));
            break;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (!delegate_)
            continue;
        switch (token) {
        case QXmlStreamReader::StartDocument:
            delegate_->parserDidStartDocument(*this);
            break;
        case QXmlStreamReader::EndDocument:
            delegate_->parserDidEndDocument(*this);
            break;
        case QXmlStreamReader::StartElement: {
            QMap<QString, QString> attributes;
            for (const auto& attribute : reader.attributes())
                attributes.insert(attribute.qualifiedName().toString(),
                                  attribute.value().toString());
            const auto [uri, qualified] = names();
            delegate_->didStartElement(*this, name(), uri, qualified, attributes);
            break;
        }
        case QXmlStreamReader::EndElement: {
            const auto [uri, qualified] = names();
            delegate_->didEndElement(*this, name(), uri, qualified);
            break;
        }
        case QXmlStreamReader::Characters:
            delegate_->foundCharacters(*this, reader.text().toString());
            break;
        default: // comments, processing instructions, the DTD: nothing to report
            break;
        }
    }
    if (!reader.hasError())
        return true;

    // The reader's error number is stored as the code unchanged. ErrorCode's values follow
    // QXmlStreamReader::Error's numbering, where 2 is the reader's custom error.
    error_ = Error{errorDomain, int(reader.error()),
                   QStringLiteral("%1 (line %2, column %3)")
                       .arg(reader.errorString())
                       .arg(reader.lineNumber())
                       .arg(reader.columnNumber())};
    if (delegate_)
        delegate_->parseErrorOccurred(*this, *error_);
    return false;
}

} // namespace pellwick
