#pragma once

#include "platform/Error.h"
#include "platform/xml/XMLParser.h"
#include "solver/xml/XMLElement.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace pellwick {

/// Builds a tree of `XMLElement` values from an XML document.
class AnswerXMLParser final : public XMLParserDelegate {
public:
    /// Failures of a parse that are not the XML reader's own errors.
    enum class ParserError { NoRootXMLElement, FailedWithoutError };
    /// What a parse gives: the root element, the XML reader's error or a `ParserError`.
    using Outcome = std::variant<XMLElement, Error, ParserError>;

    /// Parses `data` on the calling thread.
    Outcome parse(const QByteArray& data);

    void parserDidStartDocument(XMLParser& parser) override;
    void parserDidEndDocument(XMLParser& parser) override;
    void didStartElement(XMLParser& parser, const QString& name,
                         const std::optional<QString>& namespaceURI,
                         const std::optional<QString>& qualifiedName,
                         const QMap<QString, QString>& attributes) override;
    void didEndElement(XMLParser& parser, const QString& name,
                       const std::optional<QString>& namespaceURI,
                       const std::optional<QString>& qualifiedName) override;
    void foundCharacters(XMLParser& parser, const QString& chunk) override;
    void parseErrorOccurred(XMLParser& parser, const Error& error) override;
    void validationErrorOccurred(XMLParser& parser, const Error& error) override;

private:
    std::unique_ptr<XMLParser> parser_ = std::make_unique<XMLParser>();
    std::optional<Error> error_;
    std::optional<XMLElement> root_;
    std::vector<XMLElement> stack_;
};

} // namespace pellwick
