/*
 * Builds an XMLElement tree from the reader's callbacks, using a stack of open elements. parse
 * makes a new reader with this object as its delegate, and the start callback clears leftover
 * state. Each start pushes an element, each matching end moves the top into its parent, and the
 * end callback turns the bottom of the stack into the root. parse then answers with the root, the
 * last reported error or a ParserError.
 */
#include "solver/xml/AnswerXMLParser.h"

namespace pellwick {

namespace {

// Tabs and space separators only: line breaks are kept as part of the text.
bool isTrimmed(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView chunk) {
    while (!chunk.isEmpty() && isTrimmed(chunk.front()))
        chunk = chunk.sliced(1);
    while (!chunk.isEmpty() && isTrimmed(chunk.back()))
        chunk.chop(1);
    return chunk;
}

} // namespace

AnswerXMLParser::Outcome AnswerXMLParser::parse(const QByteArray& data) {
    parser_ = std::make_unique<XMLParser>(data);
    parser_->setDelegate(this);
    if (parser_->parse()) {
        if (root_)
            return *root_;
        return ParserError::NoRootXMLElement;
    }
    if (error_)
        return *error_;
    return ParserError::FailedWithoutError;
}

void AnswerXMLParser::parserDidStartDocument(XMLParser&) {
    root_.reset();
    error_.reset();
    stack_.clear();
}

void AnswerXMLParser::parserDidEndDocument(XMLParser&) {
    // Only the outermost element becomes the root; any elements still open above it are not
    // attached to it.
    if (stack_.empty())
        root_.reset();
    else
        root_ = std::move(stack_.front());
}

void AnswerXMLParser::didStartElement(XMLParser&, const QString& name,
                                      const std::optional<QString>&,
                                      const std::optional<QString>& qualifiedName,
                                      const QMap<QString, QString>& attributes) {
    stack_.emplace_back(name, qualifiedName, std::nullopt, std::vector<XMLElement>{}, attributes);
}

void AnswerXMLParser::didEndElement(XMLParser&, const QString& name, const std::optional<QString>&,
                                    const std::optional<QString>&) {
    // The outermost element stays on the stack: it becomes the root at the end.
    if (stack_.size() < 2 || stack_.back().tag() != name)
        return;
    auto done = std::move(stack_.back());
    stack_.pop_back();
    stack_.back().children().push_back(std::move(done));
}

void AnswerXMLParser::foundCharacters(XMLParser&, const QString& chunk) {
    // Each chunk is trimmed on its own before it is appended, so the chunks "x " and " y" give the
    // text "xy".
    const auto text = trimmed(chunk);
    if (text.isEmpty() || stack_.empty())
        return;
    auto& current = stack_.back().text();
    current = current.value_or(QString()).append(text);
}

void AnswerXMLParser::parseErrorOccurred(XMLParser&, const Error& error) {
    error_ = error;
}

void AnswerXMLParser::validationErrorOccurred(XMLParser&, const Error& error) {
    error_ = error;
}

} // namespace pellwick
