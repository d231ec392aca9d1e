/*
 * Tests AnswerModel's reading of a queryresult JSON object into plain fields and nested pods,
 * subpods, images, expression types and states. A value of the wrong JSON kind leaves its field at
 * the default. The count members numpods and numsubpods bound how many array elements are read.
 * Anything that is not an object where one is needed gives empty or default values.
 */
#include "solver/AnswerModel.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace pellwick;
using nlohmann::json;

namespace {

// A model parsed from a default one, so any field the input lacks keeps its default.
AnswerModel parsed(const json& queryresult) {
    AnswerModel model;
    model.parse(queryresult);
    return model;
}

// A minimal pod with only an id and a subpod count of zero, so it has nothing nested to read.
json pod(const char* id) {
    return {{"id", id}, {"numsubpods", 0}};
}

} // namespace

TEST(AnswerModel, EmptyOrNonObjectInputGivesTheDefaults) {
    // An empty object, null, an array and a string each give a model equal to a default one.
    for (const json& input : {json::object(), json(), json::array({1}), json("queryresult")}) {
        SCOPED_TRACE(input.dump());
        EXPECT_EQ(parsed(input), AnswerModel());
    }
    const AnswerModel fresh;
    EXPECT_FALSE(fresh.success);
    EXPECT_EQ(fresh.numpods, 0);
    EXPECT_EQ(fresh.timing, 0.0);
    EXPECT_TRUE(fresh.version.isEmpty());
    EXPECT_TRUE(fresh.pods.empty());
}

TEST(AnswerModel, FieldsTakeOnlyValuesOfTheirOwnKind) {
    // Each case writes one JSON value to an integer, a real, a flag and a text field, with what
    // each of them must then read. An integral 2.0 reads as the integer 2, but 2.5, 1e300 and the
    // largest unsigned 64-bit value read only as reals. "2" reads only as text, and true only as
    // the flag.
    const struct {
        json value;
        qint64 integer;
        double real;
        bool flag;
        const char* text;
    } cases[] = {
        {2, 2, 2.0, false, ""},
        {-7, -7, -7.0, false, ""},
        {2.0, 2, 2.0, false, ""}, // an integral value, written as a float
        {2.5, 0, 2.5, false, ""},
        {1e300, 0, 1e300, false, ""}, // integral but beyond 64 bits
        {18446744073709551615ULL, 0, 18446744073709551615.0, false, ""},
        {"2", 0, 0.0, false, "2"},
        {true, 0, 0.0, true, ""},
        {false, 0, 0.0, false, ""},
        {nullptr, 0, 0.0, false, ""},
        {json::object({{"a", 1}}), 0, 0.0, false, ""},
        {json::array({1}), 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        // The same value goes to all four fields, so one case checks every kind at once.
        const AnswerModel model = parsed(
            {{"numpods", c.value}, {"timing", c.value}, {"error", c.value}, {"version", c.value}});
        EXPECT_EQ(model.numpods, c.integer);
        EXPECT_EQ(model.timing, c.real);
        EXPECT_EQ(model.error, c.flag);
        EXPECT_EQ(model.version, QString::fromUtf8(c.text));
    }
}

TEST(AnswerModel, ReadsEveryField) {
    // One full answer with a value in every field, nested three levels deep, to show that each
    // field is read from its own key.
    const AnswerModel model = parsed(json::parse(R"({
        "success": true, "error": false, "numpods": 1, "datatypes": "Solve", "timedout": "",
        "timedoutpods": "", "timing": 1.25, "parsetiming": 0.5, "parsetimedout": false,
        "recalculate": "r", "id": "MSP1", "host": "h", "server": "7", "related": "rel",
        "version": "2.6",
        "pods": [{"title": "Results", "scanner": "Solve", "id": "Result", "position": 100,
                  "error": false, "numsubpods": 1, "primary": true,
                  "expressiontypes": {"name": "Default"},
                  "states": [{"name": "Step-by-step solution", "input": "Result__Step-by-step solution",
                              "stepbystep": true}],
                  "subpods": [{"title": "", "plaintext": "x = 2",
                               "img": {"src": "https://i/x.gif", "alt": "x = 2", "title": "x = 2",
                                       "width": 40, "height": 18, "type": "Default",
                                       "themes": "1,2", "colorinvertable": true}}]}]
    })"));
    EXPECT_TRUE(model.success);
    EXPECT_EQ(model.timing, 1.25);
    EXPECT_EQ(model.parsetiming, 0.5);
    EXPECT_EQ(model.id, QLatin1String("MSP1"));
    EXPECT_EQ(model.related, QLatin1String("rel"));
    ASSERT_EQ(model.pods.size(), 1u);
    const AnswerPod& p = model.pods[0];
    EXPECT_EQ(p.title, QLatin1String("Results"));
    EXPECT_EQ(p.position, 100);
    EXPECT_TRUE(p.primary);
    ASSERT_EQ(p.expressiontypes.size(), 1u);
    EXPECT_EQ(p.expressiontypes[0].name, QLatin1String("Default"));
    ASSERT_EQ(p.states.size(), 1u);
    EXPECT_EQ(p.states[0], (AnswerState{QStringLiteral("Step-by-step solution"),
                                        QStringLiteral("Result__Step-by-step solution"), true}));
    ASSERT_EQ(p.subpods.size(), 1u);
    EXPECT_EQ(p.subpods[0].plaintext, QLatin1String("x = 2"));
    EXPECT_EQ(p.subpods[0].img,
              (AnswerImage{QStringLiteral("https://i/x.gif"), QStringLiteral("x = 2"),
                           QStringLiteral("x = 2"), 40, 18, QStringLiteral("Default"),
                           QStringLiteral("1,2"), true}));
}

// numpods caps how many elements of pods are read: 2 of three gives a and b, and 5 gives all
// three. An absent, zero or negative count gives none. A malformed element still takes a slot, so
// with a count of 2 only b is read. A pods value that is not an array gives none.
TEST(AnswerModel, CountMembersDecideHowManyElementsAreRead) {
    const json three = json::array({pod("a"), pod("b"), pod("c")});
    const struct {
        json numpods;
        json pods;
        std::vector<const char*> ids;
    } cases[] = {
        {2, three, {"a", "b"}},
        {nullptr, three, {}},
        {5, three, {"a", "b", "c"}},
        {0, three, {}},
        {-1, three, {}},
        {2, json::array({"not a pod", pod("b"), pod("c")}), {"b"}}, // skipped but counted
        {2, pod("a"), {}},                                          // not an array
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numpods.dump() + " " + c.pods.dump());
        json input = {{"pods", c.pods}};
        if (!c.numpods.is_null())
            input["numpods"] = c.numpods;
        std::vector<QString> ids;
        for (const AnswerPod& p : parsed(input).pods)
            ids.push_back(p.id);
        std::vector<QString> expected(c.ids.begin(), c.ids.end());
        EXPECT_EQ(ids, expected);
    }

    AnswerPod p;
    // numsubpods works the same way: the count 2 over [1, t, u] spends one slot on the number and
    // keeps only t. With no count, no subpods are read, and the second parse replaces the earlier
    // list rather than adding to it.
    p.parse({{"numsubpods", 2}, {"subpods", {1, {{"title", "t"}}, {{"title", "u"}}}}});
    ASSERT_EQ(p.subpods.size(), 1u);
    EXPECT_EQ(p.subpods[0].title, QLatin1String("t"));
    p.parse({{"subpods", {{{"title", "t"}}}}});
    EXPECT_TRUE(p.subpods.empty());
}

// A single object counts as one expression type. An array is read only if every element is an
// object, and one bad element empties the whole list. A name that is not a string reads as empty,
// and a string or a number gives no types.
TEST(AnswerModel, ExpressionTypesAndStatesNeedObjectsOnly) {
    const struct {
        json types;
        std::vector<const char*> names;
    } cases[] = {
        {{{"name", "Default"}}, {"Default"}},
        {json::array({{{"name", "A"}}, {{"name", "B"}}}), {"A", "B"}},
        {json::array({{{"name", "A"}}, 1}), {}},
        {json::array({{{"name", 3}}}), {""}},
        {"Default", {}},
        {7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.types.dump());
        AnswerPod p;
        p.parse({{"expressiontypes", c.types}});
        std::vector<QString> names;
        for (const AnswerExpressionType& t : p.expressiontypes)
            names.push_back(t.name);
        EXPECT_EQ(names, std::vector<QString>(c.names.begin(), c.names.end()));
    }

    AnswerPod p;
    p.parse({{"states", {{{"name", "a"}}, {{"name", "b"}}}}});
    EXPECT_EQ(p.states.size(), 2u);
    // States follow the same rule: one element that is not an object empties the list.
    p.parse({{"states", {{{"name", "a"}}, "b"}}});
    EXPECT_TRUE(p.states.empty());
}

TEST(AnswerModel, ASubPodAlwaysOwnsAnImage) {
    AnswerSubPod subpod;
    // An img that is an object is read into the subpod's image.
    subpod.parse({{"title", "t"}, {"img", {{"width", 5}}}});
    EXPECT_EQ(subpod.img.width, 5);
    // An img that is not an object leaves a default image, even after an earlier parse had set a
    // width, while the subpod's other fields are still read.
    subpod.parse({{"title", "t"}, {"img", "https://i/x.gif"}});
    EXPECT_EQ(subpod.img, AnswerImage());
    EXPECT_TRUE(subpod.plaintext.isEmpty());
    EXPECT_EQ(subpod.title, QLatin1String("t"));
}
