/*
 * Tests building objects from JSON interface files: properties set by name, outlets wired to
 * objects by id, actions connected to targets by name, and awakeFromNib called once after wiring.
 * TestPanel and TestOwner supply the properties, outlets and action methods the fixture file
 * refers to. PELLWICK_INTERFACE_CLASS lets files name TestPanel, while the code-only registration
 * of CodeOnlyView makes instantiating it stop the program. A faulty file is refused either by the
 * parser or by instantiation, with an error text naming the reason.
 */
#include "TestSupport.h"
#include "TouchTestSupport.h"

#include "platform/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/InterfaceObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <gtest/gtest.h>

namespace pellwick {

// A view of the program's kind: inspectable properties, outlets and actions.
class TestPanel : public View, public InterfaceObject {
    Q_OBJECT
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(double ratio MEMBER ratio)
    Q_PROPERTY(pellwick::Label* titleLbl MEMBER titleLbl)
    Q_PROPERTY(pellwick::Button* okButton MEMBER okButton)
    Q_PROPERTY(QList<pellwick::Button*> keys MEMBER keys)
    Q_PROPERTY(pellwick::LayoutConstraint* heightConstraint MEMBER heightConstraint)
public:
    // Each field is a MEMBER property, which is how the loader sets values and outlets by name.
    QString caption;
    double ratio = 0;
    Label* titleLbl = nullptr;
    Button* okButton = nullptr;
    QList<Button*> keys;
    LayoutConstraint* heightConstraint = nullptr;
    // Records each action call, so the test can check which ones arrived and in what order.
    QStringList calls;
    int awakenings = 0;
    bool wiredWhenAwoken = false;

    // Checks that outlets and properties are all set by the time it is called; the test expects
    // exactly one call, with everything wired.
    void awakeFromNib() override {
        ++awakenings;
        wiredWhenAwoken = titleLbl && okButton && keys.size() == 2 && !caption.isEmpty();
    }
    // Q_INVOKABLE makes this reachable by name through the meta-object system, which is how a
    // file's action finds it.
    Q_INVOKABLE void keyPressed(pellwick::Button* sender) {
        calls << "key " + sender->currentTitle();
    }
public slots:
    void tapped(pellwick::GestureRecognizer*) { calls << "double tap"; }
};

// The file's owner is not made by the file: it needs no registration.
class TestOwner : public QObject {
    Q_OBJECT
    Q_PROPERTY(pellwick::TestPanel* panel MEMBER panel)
public:
    // Outlet the file sets on its owner, which is passed to instantiate rather than made by the
    // file.
    TestPanel* panel = nullptr;
    int oks = 0;
public slots:
    void ok() { ++oks; }
};

class CodeOnlyView : public View {
    Q_OBJECT
};

PELLWICK_INTERFACE_CLASS(TestPanel);
PELLWICK_CODE_ONLY_CLASS(CodeOnlyView);

namespace {

class InterfaceFileTest : public ::testing::Test {};

TEST_F(InterfaceFileTest, BuildsTheTreeWithPropertiesOutletsAndActions) {
    ScopedManualClock clock;
    // The fixture bundle's "Panel" file holds two top-level objects, "Panel" and "Other".
    const auto file =
        InterfaceFile::load("Panel", Bundle(test::fixturePath(PELLWICK_TEST_DATA, "ui/interface")));
    ASSERT_TRUE(file) << file.error().toStdString();
    EXPECT_EQ(file->identifiers(), (QStringList{"Panel", "Other"}));
    TestOwner owner;
    auto made = file->instantiate("Panel", &owner);
    ASSERT_TRUE(made) << made.error().toStdString();
    // The test owns the made panel until it hands it to the scene's root.
    std::unique_ptr<TestPanel> panel(qobject_cast<TestPanel*>(*made));
    ASSERT_TRUE(panel);

    // Properties, by name, of the class and of its bases.
    EXPECT_EQ(panel->caption, "Sums");
    EXPECT_EQ(panel->ratio, 0.5);
    EXPECT_EQ(panel->frame(), QRectF(0, 0, 320, 200));
    EXPECT_EQ(panel->backgroundColor(), QColor("#204080"));
    EXPECT_EQ(panel->layer().cornerRadius(), 6);
    ASSERT_TRUE(panel->titleLbl);
    EXPECT_EQ(panel->titleLbl->text(), "Type a problem");
    EXPECT_EQ(panel->titleLbl->numberOfLines(), 2);
    EXPECT_EQ(panel->titleLbl->textAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(panel->titleLbl->textColor(), QColor::fromRgbF(1, 1, 1, 0.5));
    EXPECT_EQ(panel->titleLbl->font().weight(), QFont::Bold);
    EXPECT_EQ(panel->okButton->buttonType(), Button::Type::System);
    EXPECT_EQ(panel->okButton->titleColor(ControlState::Highlighted), QColor(Qt::red));
    // Five subviews, the last an ImageView whose content mode comes from the file.
    EXPECT_EQ(panel->subviews().size(), 5u);
    const auto* picture = qobject_cast<ImageView*>(panel->subviews().back());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->contentMode(), ContentMode::ScaleAspectFit);

    // Outlets, the collection in file order, the owner's outlet, then one awake call.
    EXPECT_EQ(panel->keys.size(), 2u);
    EXPECT_EQ(panel->keys[1]->currentTitle(), "2");
    EXPECT_EQ(owner.panel, panel.get());
    EXPECT_EQ(panel->awakenings, 1);
    EXPECT_TRUE(panel->wiredWhenAwoken);

    // Constraints lay the title out, and the one behind an outlet can change.
    panel->layoutIfNeeded();
    // The constraints in the file put the title at (20, 10) with size 280 x 40; setting the
    // outlet's constant to 60 relays it at that height.
    EXPECT_EQ(panel->titleLbl->frame(), QRectF(20, 10, 280, 40));
    panel->heightConstraint->setConstant(60);
    panel->layoutIfNeeded();
    EXPECT_EQ(panel->titleLbl->frame().height(), 60);

    // Actions reach their targets by name.
    test::TouchScene scene;
    // After release the scene owns the panel, and owner.panel stays the way to reach it.
    scene.root->addSubview(panel.release());
    TestPanel* shown = owner.panel;
    scene.touch.tap(shown->okButton, {50, 20});
    // A second between taps keeps them from counting as multiple taps; the last two, 0.1 seconds
    // apart, make the double tap.
    clock->advance(1);
    scene.touch.tap(shown->keys[0], {20, 20});
    clock->advance(1);
    scene.touch.tap(shown, {100, 100});
    clock->advance(0.1);
    scene.touch.tap(shown, {100, 100});
    EXPECT_EQ(owner.oks, 1);
    EXPECT_EQ(shown->calls, (QStringList{"key 1", "double tap"}));
}

TEST_F(InterfaceFileTest, EachInstantiationMakesNewObjects) {
    const auto file =
        InterfaceFile::load("Panel", Bundle(test::fixturePath(PELLWICK_TEST_DATA, "ui/interface")));
    ASSERT_TRUE(file);
    // With no identifier every top-level object is made, in file order; the caller deletes them.
    auto all = file->instantiate();
    ASSERT_TRUE(all) << all.error().toStdString();
    ASSERT_EQ(all->size(), 2u);
    auto again = file->instantiate("Other");
    ASSERT_TRUE(again);
    // Instantiating "Other" again makes a new object, not the one made before.
    EXPECT_NE(*again, all->at(1));
    EXPECT_EQ(qobject_cast<Label*>(*again)->text(), "other");
    for (QObject* o : *all)
        delete o;
    delete *again;
}

TEST_F(InterfaceFileTest, FaultyFilesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"objects": [)", "not valid JSON"},
        {R"({"views": []})", "no list of objects"},
        {R"({"objects": [{"class": "Gizmo"}]})", "unknown class Gizmo"},
        {R"({"objects": [{"class": "Label", "properties": {"colour": "#fff"}}]})",
         "class Label has no property colour"},
        // Qt's own properties are not the file's to set.
        {R"({"objects": [{"class": "View", "properties": {"opacity": 0.5}}]})",
         "class View has no property opacity"},
        {R"({"objects": [{"class": "Label", "properties": {"text": 12}}]})",
         "the value of text has the wrong form"},
        {R"({"objects": [{"class": "View", "subviews": [{"class": "TapGestureRecognizer"}]}]})",
         "is not a view"},
        {R"({"objects": [{"class": "TestPanel", "outlets": {"titleLbl": "nowhere"}}]})",
         "unknown id nowhere"},
        {R"({"objects": [{"class": "TestPanel", "subviews": [{"class": "Button", "id": "b"}],
             "outlets": {"titleLbl": "b"}}]})",
         "outlet titleLbl takes a pellwick::Label"},
        {R"({"objects": [{"class": "Button", "actions": [{"event": "touchUpInside",
             "target": "$self", "action": "explode:"}]}]})",
         "has no action explode:"},
        {R"({"objects": [{"class": "View", "id": "a"}, {"class": "View", "id": "a"}]})",
         "used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto file = InterfaceFile::fromData(c.json, "Faulty");
        // A file the parser accepts must fail at instantiation, so the reason is looked for in
        // whichever step failed.
        QString error = file ? QString() : file.error();
        if (file) {
            const auto made = file->instantiate();
            ASSERT_FALSE(made);
            error = made.error();
        }
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
    EXPECT_FALSE(InterfaceFile::load("Absent", Bundle("/nonexistent")));
}

TEST_F(InterfaceFileTest, CodeOnlyClassesStopTheProgram) {
    const auto file = InterfaceFile::fromData(R"({"objects": [{"class": "CodeOnlyView"}]})", "C");
    ASSERT_TRUE(file);
    // Dies with this message rather than returning an error.
    EXPECT_DEATH((void)file->instantiate(), "init\\(coder:\\) has not been implemented");
}

} // namespace
} // namespace pellwick

#include "InterfaceFileTest.moc"
