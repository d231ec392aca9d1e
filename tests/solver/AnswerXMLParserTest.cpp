/*
 * Tests AnswerXMLParser, which turns bytes into an XMLElement tree of tags, attributes, text and
 * children in document order. Text is trimmed per chunk of character data and the chunks are
 * joined. Malformed input gives an Error in XMLParser::errorDomain, and the same parser can still
 * parse afterwards.
 */
#include "solver/xml/AnswerXMLParser.h"

#include <gtest/gtest.h>

using namespace pellwick;

namespace {

// The tree of a document. On failure it records a test failure and returns an empty element, so
// the caller's checks go on.
XMLElement parsed(const QByteArray& xml) {
    AnswerXMLParser parser;
    auto outcome = parser.parse(xml);
    if (!std::holds_alternative<XMLElement>(outcome)) {
        ADD_FAILURE() << "no tree for " << xml.constData();
        return XMLElement("", {}, {}, {}, {});
    }
    return std::get<XMLElement>(std::move(outcome));
}

} // namespace

TEST(AnswerXMLParser, BuildsTheTreeInDocumentOrder) {
    const auto root = parsed(R"(<queryresult success="true" numpods="2">
  <pod title="Input" id="Input"><subpod><plaintext>x+1</plaintext></subpod></pod>
  <pod title="Result"/>
</queryresult>)");
    EXPECT_EQ(root.tag(), "queryresult");
    EXPECT_EQ(root["success"], "true");
    // Indexing an element by an attribute name that is not there gives nullopt.
    EXPECT_EQ(root["missing"], std::nullopt);
    ASSERT_EQ(root.children().size(), 2u);
    const auto& input = root.children()[0];
    EXPECT_EQ(input["title"], "Input");
    EXPECT_EQ(input.attributes().size(), 2);
    EXPECT_EQ(root.children()[1]["title"], "Result");
    EXPECT_TRUE(root.children()[1].children().empty());
    ASSERT_EQ(input.children().size(), 1u);
    EXPECT_EQ(input.children()[0].children().at(0).text(), "x+1");

    const auto single = parsed("<a>x</a>");
    EXPECT_EQ(single, XMLElement("a", std::nullopt, "x", {}, {}));
}

TEST(AnswerXMLParser, TextIsTrimmedPerChunkKeepingLineBreaks) {
    struct Case {
        const char* xml;
        std::optional<QString> text;
    };
    // Each chunk loses spaces, tabs, no-break and ideographic spaces at both ends, but keeps line
    // breaks: "\n    " keeps "\n", and "\n  x\n" stays whole. Whitespace-only text gives nullopt.
    // CDATA and the text around comments join as chunks, while a child's text belongs only to the
    // child.
    const Case cases[] = {
        {"<a> \t x \t </a>", "x"},
        {"<a> \t </a>", std::nullopt},
        {"<a></a>", std::nullopt},
        {"<a>\n    </a>", "\n"},
        {"<a>\n  x\n</a>", "\n  x\n"},
        {"<a>one <![CDATA[ two ]]> three</a>", "onetwothree"},
        {"<a>one<!-- c -->\u3000two\u00a0</a>", "onetwo"},
        {"<a>before<b>inner</b>after</a>", "beforeafter"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.xml).text(), c.text) << c.xml;
    EXPECT_EQ(parsed("<a>before<b>inner</b>after</a>").children().at(0).text(), "inner");
}

TEST(AnswerXMLParser, BadDocumentsGiveTheReadersErrorAndTheParserCanBeReused) {
    AnswerXMLParser parser;
    // Empty input, mismatched tags, JSON and an unclosed element each give the reader's error.
    for (const QByteArray xml : {"", "<a><b></a>", "{\"queryresult\": {}}", "<a>"}) {
        const auto outcome = parser.parse(xml);
        ASSERT_TRUE(std::holds_alternative<Error>(outcome)) << xml.constData();
        EXPECT_EQ(std::get<Error>(outcome).domain, XMLParser::errorDomain);
    }
    const auto again = parser.parse("<b>y</b>");
    ASSERT_TRUE(std::holds_alternative<XMLElement>(again));
    EXPECT_EQ(std::get<XMLElement>(again).text(), "y");
}
