#include "OcrService.h"
#include "StandinServer.h"
#include "TestSupport.h"

#include "app/MainVC.h"
#include "capture/OcrClient.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertPopup.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"
#include "solver/StringsUtil.h"
#include "typeset/MathLabel.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

namespace ocr = standin::ocr;

// The main screen's views as its interface file lays them out, made in code.
MainVC* makeMainScreen() {
    auto* screen = new MainVC;
    auto* root = new View(QRectF(0, 0, 390, 844));
    root->setBackgroundColor(QColor("#1d1a2b"));
    auto add = [root](auto* view) {
        root->addSubview(view);
        return view;
    };
    screen->mathCaptureV = add(new View(QRectF(0, 100, 390, 600)));
    screen->drawV = add(new View(QRectF(0, 100, 390, 600)));
    screen->drawingV = new DrawingView(QRectF(0, 0, 390, 500));
    screen->drawV->addSubview(screen->drawingV);
    screen->drawMathResultMTL = new MathLabel;
    screen->drawMathResultMTL->setFrame(QRectF(0, 500, 390, 60));
    screen->drawV->addSubview(screen->drawMathResultMTL);
    screen->lblDrawGuide = new Label;
    screen->drawV->addSubview(screen->lblDrawGuide);
    screen->btnDrawExplanation = new View(QRectF(10, 560, 100, 30));
    screen->drawV->addSubview(screen->btnDrawExplanation);
    screen->typeV = add(new View(QRectF(0, 100, 390, 600)));
    screen->typeContainerV = new View(QRectF(0, 0, 390, 200));
    screen->typeV->addSubview(screen->typeContainerV);
    screen->typeMathLbl = new EditableMathLabel(QRectF(0, 0, 390, 200));
    screen->typeContainerV->addSubview(screen->typeMathLbl);
    screen->typeGuideV = new View(QRectF(0, 0, 390, 200));
    screen->typeV->addSubview(screen->typeGuideV);
    screen->captureGuideV = add(new View(QRectF(0, 300, 390, 100)));
    screen->photoIconV = add(new View(QRectF(10, 760, 40, 40)));
    screen->flashV = add(new View(QRectF(340, 40, 40, 40)));
    int tag = 0;
    for (View** tab : {&screen->typeTabV, &screen->captureTabV, &screen->drawTabV}) {
        *tab = add(new View(QRectF(80 + tag * 80, 760, 70, 50)));
        (*tab)->setTag(tag++);
    }
    screen->setView(root);
    return screen;
}

class MainScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bundle::setMainPath(QStringLiteral(PELLWICK_BINARY_DIR)); // the keyboard's files
        standin::service("ocr")->install(server);
        ASSERT_TRUE(server.listen());
        settings.emplace(Settings::fromValues({{Setting::OcrBaseUrl, server.baseUrl()}}));
        OcrClient::setApiKeys(ocr::kAppId, ocr::kAppKey);
        setRootViewController(window, screen.get());
    }
    void TearDown() override {
        setRootViewController(window, nullptr);
        ActivityIndicatorPresenter::shared().stopAnimating();
        Bundle::setMainPath({});
    }

    void drawStroke() {
        touch.press(screen->drawingV, {100, 200});
        touch.move(screen->drawingV, {200, 220});
        touch.move(screen->drawingV, {300, 200});
        touch.release(screen->drawingV, {300, 200});
    }
    int ocrRequests() const { return static_cast<int>(server.requests().size()); }
    AlertPopup* popup() const {
        for (View* view : screen->view()->subviews())
            if (auto* alert = qobject_cast<AlertPopup*>(view))
                return alert;
        return nullptr;
    }

    ScopedManualClock clock;
    standin::Server server;
    std::optional<ScopedSettings> settings;
    std::unique_ptr<MainVC> screen{makeMainScreen()};
    Window window;
    TouchDriver touch{window};
};

TEST_F(MainScreenTest, TabsShowTheirPaneAndCaptureControls) {
    EXPECT_EQ(screen->selectedTab(), 1);
    struct Case {
        int tab;
        View* MainVC::*pane;
    };
    for (const Case c :
         {Case{0, &MainVC::typeV}, Case{2, &MainVC::drawV}, Case{1, &MainVC::mathCaptureV}}) {
        View* tabView = (c.tab == 0   ? screen->typeTabV
                         : c.tab == 1 ? screen->captureTabV
                                      : screen->drawTabV);
        screen->onBtnTab(tabView);
        EXPECT_EQ(screen->selectedTab(), c.tab);
        for (View* pane : {screen->typeV, screen->drawV, screen->mathCaptureV})
            EXPECT_EQ(pane->alpha(), pane == screen.get()->*c.pane ? 1.0 : 0.0) << c.tab;
        EXPECT_EQ(tabView->alpha(), 1.0);
        const bool capture = c.tab == 1;
        for (View* view : {screen->photoIconV, screen->flashV, screen->captureGuideV})
            EXPECT_EQ(view->isHidden(), !capture) << c.tab;
    }
}

TEST_F(MainScreenTest, OperatorsAreSpacedOut) {
    EXPECT_EQ(MainVC::spacedOperators("a+b-c/d"), "a + b - c / d");
    EXPECT_EQ(MainVC::spacedOperators("x^{-1}"), "x^{ - 1}");
}

TEST_F(MainScreenTest, DrawingIsSentInvertedOnTheThirdIdleTick) {
    screen->onBtnTab(screen->drawTabV);
    drawStroke();
    clock->advance(2.0);
    drawStroke(); // drawing again starts the count over
    clock->advance(2.5);
    EXPECT_FALSE(ActivityIndicatorPresenter::shared().isAnimating()); // nothing sent yet
    clock->advance(0.5);
    ASSERT_TRUE(test::processEventsUntil([&] { return screen->isDrawedProblem(); }));
    EXPECT_EQ(ocrRequests(), 1);
    clock->advance(5.0); // the timer has stopped
    EXPECT_EQ(ocrRequests(), 1);

    EXPECT_EQ(screen->inputLatex(), QString(ocr::kLatex));
    EXPECT_EQ(screen->drawMathResultMTL->latex(), QString(ocr::kLatex));
    EXPECT_TRUE(screen->lblDrawGuide->isHidden());
    EXPECT_FALSE(screen->btnDrawExplanation->isHidden());
    EXPECT_FALSE(ActivityIndicatorPresenter::shared().isAnimating());

    // Dark strokes on a light ground reach the service.
    const auto body = QJsonDocument::fromJson(server.requests().front().body).object();
    const QString url = body.value("url").toString();
    const QImage sent =
        QImage::fromData(QByteArray::fromBase64(url.section(',', 1).toLatin1()), "JPEG");
    ASSERT_FALSE(sent.isNull());
    EXPECT_GT(qGray(sent.pixel(10, 10)), 200);
    int darkest = 255;
    for (int x = 0; x < sent.width(); ++x)
        darkest = std::min(darkest, qGray(sent.pixel(x, 205)));
    EXPECT_LT(darkest, 120);
}

TEST_F(MainScreenTest, DrawingFailures) {
    struct Case {
        const char* appId;
        bool popup;
        bool drawedProblem;
    };
    const Case cases[] = {
        {ocr::kNotMath, true, false}, // an error: the pane stays as it was
        {ocr::kArray, false, true},   // no answer dictionary: no message
    };
    for (const auto& c : cases) {
        screen.reset(makeMainScreen());
        setRootViewController(window, screen.get());
        OcrClient::setApiKeys(c.appId, ocr::kAppKey);
        screen->onBtnTab(screen->drawTabV);
        drawStroke();
        const auto before = server.requests().size();
        clock->advance(3.0);
        ASSERT_TRUE(test::processEventsUntil([&] {
            return !ActivityIndicatorPresenter::shared().isAnimating() &&
                   server.requests().size() > before;
        }));
        if (c.popup)
            test::processEventsUntil([&] { return popup() != nullptr; });
        else
            QCoreApplication::processEvents();
        EXPECT_EQ(popup() != nullptr, c.popup) << c.appId;
        EXPECT_EQ(screen->isDrawedProblem(), c.drawedProblem) << c.appId;
        EXPECT_FALSE(screen->inputLatex()) << c.appId;
        EXPECT_EQ(screen->lblDrawGuide->isHidden(), c.drawedProblem) << c.appId;
    }
}

TEST_F(MainScreenTest, TypingRewritesInput) {
    screen->onBtnTab(screen->typeTabV);
    screen->startTyping();
    for (const QChar ch : QStringLiteral("a+b-c"))
        screen->typeMathLbl->insertText(ch);
    EXPECT_EQ(screen->inputLatex(), "a + b - c");
    screen->endTyping(); // a formula is there: the editor stays
    EXPECT_FALSE(screen->typeMathLbl->isHidden());
}

TEST_F(MainScreenTest, EmptyEditorHidesWhenEditingEnds) {
    screen->onBtnTab(screen->typeTabV);
    EXPECT_TRUE(screen->typeMathLbl->isHidden());
    screen->startTyping();
    EXPECT_FALSE(screen->typeMathLbl->isHidden());
    screen->endTyping();
    EXPECT_TRUE(screen->typeMathLbl->isHidden());
    EXPECT_FALSE(screen->inputLatex());
}

TEST_F(MainScreenTest, ShowSolutionWithoutProblemDoesNothing) {
    screen->onBtnShowSolution(nullptr);
    EXPECT_FALSE(ActivityIndicatorPresenter::shared().isAnimating());
}

} // namespace
} // namespace pellwick
