/*
 * Drives XMLParser over small documents and checks what it reports to its delegate. A Recorder
 * delegate turns each callback into one text line. eventsOf builds a parser, attaches a recorder,
 * sets namespace handling, parses and returns the lines in call order. The tests compare whole
 * event sequences with and without namespaces. They also check that each failure gives exactly one
 * error event and leaves a parserError with its domain, code and description, and that deeply
 * nested entity expansion makes parse fail.
 */
#include "platform/xml/XMLParser.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace pellwick;

namespace {

// Writes every event as one line, so a test can compare the whole sequence.
class Recorder : public XMLParserDelegate {
public:
    // One line per callback, in call order; tests compare the list whole or count lines with
    // filter.
    QStringList events;

    void parserDidStartDocument(XMLParser&) override { events << "start document"; }
    void parserDidEndDocument(XMLParser&) override { events << "end document"; }
    // An absent URI or qualified name prints as "-". Attributes are joined as key=value with
    // commas in the map's key order, which is why id comes before xmlns:r in the first test.
    void didStartElement(XMLParser&, const QString& name, const std::optional<QString>& uri,
                         const std::optional<QString>& qualified,
                         const QMap<QString, QString>& attributes) override {
        QStringList attrs;
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            attrs << it.key() + "=" + it.value();
        events << QString("start %1 %2 %3 [%4]")
                      .arg(name, uri.value_or("-"), qualified.value_or("-"), attrs.join(","));
    }
    void didEndElement(XMLParser&, const QString& name, const std::optional<QString>& uri,
                       const std::optional<QString>& qualified) override {
        events << QString("end %1 %2 %3").arg(name, uri.value_or("-"), qualified.value_or("-"));
    }
    void foundCharacters(XMLParser&, const QString& chunk) override { events << "text " + chunk; }
    // Only the numeric code is kept, so a test can count failures by filtering for "error".
    void parseErrorOccurred(XMLParser&, const Error& error) override {
        events << QString("error %1").arg(error.code);
    }
};

// The parser holds a pointer to the local recorder, so the events are returned while both are
// still alive.
QStringList eventsOf(const QByteArray& xml, bool namespaces = false) {
    Recorder recorder;
    XMLParser parser(xml);
    parser.setDelegate(&recorder);
    parser.setShouldProcessNamespaces(namespaces);
    parser.parse();
    return recorder.events;
}

} // namespace

TEST(XMLParser, ReportsEventsInDocumentOrderWithOrWithoutNamespaces) {
    const QByteArray xml = R"(<?xml version="1.0"?>
<r:root xmlns:r="urn:r" id="7"><b r:k="v">x &amp; y<![CDATA[<z>]]></b><!-- note --></r:root>)";
    // Without namespace processing the prefix stays in the element name, and xmlns:r arrives as an
    // ordinary attribute. The entity reference and the CDATA section each arrive as a separate
    // text event, the comment produces no event, and no URI or qualified name is given.
    EXPECT_EQ(eventsOf(xml), (QStringList{
                                 "start document",
                                 "start r:root - - [id=7,xmlns:r=urn:r]",
                                 "start b - - [r:k=v]",
                                 "text x & y",
                                 "text <z>",
                                 "end b - -",
                                 "end r:root - -",
                                 "end document",
                             }));
    // With namespaces on, root is reported by its local name with its URI and qualified name, and
    // the xmlns attribute is gone. b has no namespace, so its URI prints empty between two spaces.
    // Index 6 is end root: start document, two starts, two texts and end b come first.
    const auto namespaced = eventsOf(xml, true);
    EXPECT_EQ(namespaced.mid(1, 2),
              (QStringList{"start root urn:r r:root [id=7]", "start b  b [r:k=v]"}));
    EXPECT_EQ(namespaced.at(6), "end root urn:r r:root");
}

TEST(XMLParser, FailuresAreReportedOnceAndKept) {
    struct Case {
        QByteArray xml;
        XMLParser::ErrorCode code;
    };
    // Empty input and an unclosed element both end too soon. A mismatched end tag, a second root
    // element and an undefined entity are not well formed. maxDepth+1 open tags exceed the nesting
    // limit.
    const Case cases[] = {
        {"", XMLParser::prematureEnd},
        {"<a><b></a>", XMLParser::notWellFormed},
        {"<a>", XMLParser::prematureEnd},
        {"<a/><b/>", XMLParser::notWellFormed},
        {"<a>&undefined;</a>", XMLParser::notWellFormed},
        {QByteArray("<a>").repeated(XMLParser::maxDepth + 1), XMLParser::nestedTooDeeply},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        XMLParser parser(c.xml);
        parser.setDelegate(&recorder);
        EXPECT_FALSE(parser.parse()) << c.xml.left(40).constData();
        ASSERT_TRUE(parser.parserError()) << c.xml.left(40).constData();
        EXPECT_EQ(parser.parserError()->domain, XMLParser::errorDomain);
        EXPECT_EQ(parser.parserError()->code, c.code) << c.xml.left(40).constData();
        EXPECT_FALSE(parser.parserError()->localizedDescription.isEmpty());
        // Each failed parse gives exactly one error callback, and the end-document callback never
        // follows it.
        EXPECT_EQ(recorder.events.filter("error").size(), 1);
        EXPECT_FALSE(recorder.events.contains("end document"));
    }

    // Exactly maxDepth nested elements, each closed, is accepted, so the depth limit is inclusive.
    XMLParser deepButAllowed(QByteArray("<a>").repeated(XMLParser::maxDepth) +
                             QByteArray("</a>").repeated(XMLParser::maxDepth));
    EXPECT_TRUE(deepButAllowed.parse());
}

TEST(XMLParser, EntityExpansionIsBounded) {
    // Each level multiplies the text by ten: fully expanded it would take gigabytes.
    QByteArray xml = "<!DOCTYPE r [<!ENTITY e0 \"xxxxxxxxxx\">";
    // e1 to e9 each hold ten references to the entity before, so e9 would expand to 10 to the
    // ninth copies of e0, that is 10^10 characters.
    for (int i = 1; i < 10; ++i)
        xml += QString("<!ENTITY e%1 \"%2\">")
                   .arg(i)
                   .arg(QString("&e%1;").arg(i - 1).repeated(10))
                   .toUtf8();
    xml += "]><r>&e9;</r>";
    // No delegate is attached; only the false return is checked, not which error stopped
    // expansion.
    XMLParser parser(xml);
    EXPECT_FALSE(parser.parse());
}
