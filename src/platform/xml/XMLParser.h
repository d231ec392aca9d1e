#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace pellwick {

class XMLParser;

/// Receives the events of an `XMLParser` as it reads a document, in document order.
class XMLParserDelegate {
public:
    virtual ~XMLParserDelegate();

    virtual void parserDidStartDocument(XMLParser& parser);
    virtual void parserDidEndDocument(XMLParser& parser);
    /// `name` is the element's name as written; `namespaceURI` and `qualifiedName` are given
    /// only when the parser processes namespaces (then `name` is the local name). Attribute
    /// keys are the attributes' qualified names.
    virtual void didStartElement(XMLParser& parser, const QString& name,
                                 const std::optional<QString>& namespaceURI,
                                 const std::optional<QString>& qualifiedName,
                                 const QMap<QString, QString>& attributes);
    virtual void didEndElement(XMLParser& parser, const QString& name,
                               const std::optional<QString>& namespaceURI,
                               const std::optional<QString>& qualifiedName);
    /// Character data, CDATA included. One run of text may arrive in several chunks.
    virtual void foundCharacters(XMLParser& parser, const QString& chunk);
    virtual void parseErrorOccurred(XMLParser& parser, const Error& error);
    virtual void validationErrorOccurred(XMLParser& parser, const Error& error);
};

/// An event-driven XML reader: `parse` walks the whole document and reports what it meets to
/// the delegate. Nothing is fetched from elsewhere: external entities stay unresolved; entity
/// expansion and nesting depth are bounded.
class XMLParser {
public:
    /// The domain of the parser's errors; their code is one of `ErrorCode`.
    static const QString errorDomain;
    enum ErrorCode {
        unexpectedElement = 1,
        nestedTooDeeply = 2,
        notWellFormed = 3,
        prematureEnd = 4
    };
    /// Elements nested deeper than this make the document fail, so that no reader of the tree
    /// runs out of stack.
    static constexpr int maxDepth = 256;

    explicit XMLParser(QByteArray data = {});

    /// Not owned; may be null.
    void setDelegate(XMLParserDelegate* delegate) { delegate_ = delegate; }
    XMLParserDelegate* delegate() const { return delegate_; }

    /// Off unless set: element names are then reported as written, without namespace details.
    void setShouldProcessNamespaces(bool on) { processNamespaces_ = on; }

    /// Reads the whole document; true when it is well formed. A failure has been reported to
    /// the delegate and is kept in `parserError`.
    bool parse();
    const std::optional<Error>& parserError() const { return error_; }

private:
    QByteArray data_;
    XMLParserDelegate* delegate_ = nullptr;
    bool processNamespaces_ = false;
    std::optional<Error> error_;
};

} // namespace pellwick
