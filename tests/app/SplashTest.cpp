#include "AppScene.h"

#include "app/RemoteSwitches.h"
#include "app/SplashVC.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/storage/Preferences.h"

#include "StandinServer.h"

#include <QRegularExpression>

namespace pellwick {
namespace {

using standin::Response;

class SplashTest : public test::AppScene {
protected:
    SplashTest() {
        // The root is cleared so that the splash appears only when start() installs it. The stored
        // rating is removed so nothing from an earlier run is seen.
        setRootViewController(window, nullptr);
        EXPECT_TRUE(server.listen());
        Preferences::standard().remove(rateMeKey);
    }
    ~SplashTest() override { setRootViewController(window, nullptr); }

    // Shows the splash screen as the program does, with the content host at `baseUrl`.
    SplashVC* start(const QString& baseUrl) {
        // Drops the previous settings override before making the next one, so the two never exist
        // together.
        settings.reset();
        settings = std::make_unique<ScopedSettings>(
            Settings::fromValues({{Setting::ContentHostBaseUrl, baseUrl}}));
        splash.reset(make<SplashVC>("SplashVC"));
        setRootViewController(window, splash.get());
        return splash.get();
    }
    // Reads the presented opacity, not the model value, so a point partway through a fade can be
    // measured.
    double logoAlpha() const { return splash->tiravoIV->layer().presented<double>("opacity"); }

    standin::Server server;
    std::unique_ptr<ScopedSettings> settings;
    std::unique_ptr<SplashVC> splash;
};

TEST_F(SplashTest, LogoFadesInWaitsFadesOutThenMainNavComesWhateverTheHost) {
    // A host that answers, one that answers only after the splash is over, and none at all.
    server.route("GET", "/vorlane/",
                 [](const standin::Request&) { return Response::json(R"({"rating":"1"})"); });
    server.route("GET", "/slow/vorlane/", [](const standin::Request&) {
        Response slow = Response::json(R"({"rating":"1"})");
        slow.delay = 1; // real seconds: the splash, on the manual clock, is long over by then
        return slow;
    });
    // The third address is meant to have no server behind it.
    const QString hosts[] = {server.baseUrl(), server.baseUrl() + "/slow", "http://127.0.0.1:9"};
    LogCapture log;
    for (const QString& host : hosts) {
        SCOPED_TRACE(host.toStdString());
        start(host);
        EXPECT_EQ(logoAlpha(), 0);
        // The clock times work out as 0.35 mid fade-in, 3.15 within the 2.5 s hold, 3.95 mid
        // fade-out, and 4.71, just past 4.7, when MainNav is presented.
        test::runFor(*clock, 0.35);
        EXPECT_GT(logoAlpha(), 0.2);
        EXPECT_LT(logoAlpha(), 0.8);
        test::runFor(*clock, 0.35 + 2.5 - 0.05);
        EXPECT_EQ(logoAlpha(), 1) << "held for 2.5 s";
        test::runFor(*clock, 0.8);
        EXPECT_GT(logoAlpha(), 0.2);
        EXPECT_LT(logoAlpha(), 0.8);
        EXPECT_EQ(splash->presentedViewController(), nullptr);
        test::runFor(*clock, 0.75 + 0.01);
        auto* mainNav = qobject_cast<NavigationController*>(splash->presentedViewController());
        ASSERT_NE(mainNav, nullptr) << "MainNav after 4.7 s";
        EXPECT_EQ(mainNav->modalPresentationStyle(), ModalPresentationStyle::FullScreen);
        EXPECT_TRUE(mainNav->isNavigationBarHidden());
        test::runFor(*clock, ViewController::presentationDuration);
        EXPECT_EQ(mainNav->view()->frame(), QRectF(QPointF(0, 0), window.pointSize()));
        EXPECT_TRUE(mainNav->topViewController()->isAppeared());
        setRootViewController(window, nullptr);
        splash.reset();
    }
    // Each launch asked with a fresh 5-character identifier of letters and digits.
    ASSERT_TRUE(test::processEventsUntil([&] { return server.requests().size() >= 2; }));
    std::vector<QByteArray> ids;
    for (const auto& request : server.requests()) {
        EXPECT_TRUE(request.path.endsWith("/vorlane/")) << request.path.toStdString();
        ids.push_back(request.query);
        // The whole query must be "id=" followed by exactly five letters or digits.
        EXPECT_TRUE(QRegularExpression("^id=[A-Za-z0-9]{5}$").match(QString(ids.back())).hasMatch())
            << ids.back().toStdString();
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    // Every fetch ends, stored or failed, though no screen waits for it: both answers are
    // logged as they are stored, and the missing host's failure is said.
    EXPECT_TRUE(test::processEventsUntil([&] {
        return log.contains("Error Domain=") && log.lines().filter("rating").size() >= 2;
    })) << log.lines().join('\n').toStdString();
}

TEST_F(SplashTest, RatingIsStoredOnlyFromAStringMember) {
    struct Case {
        const char* name;
        Response answer;
        std::optional<QString> stored;
    };
    // The body is twice the largest switch file the splash accepts, so its size alone must keep it
    // from being stored.
    QByteArray huge =
        R"({"rating":")" + QByteArray(SplashVC::maximumSwitchFileSize * 2, 'x') + R"("})";
    const Case cases[] = {
        {"string one", Response::json(R"({"rating":"1"})"), "1"},
        {"string zero with more members", Response::json(R"({"rating":"0","x":[1]})"), "0"},
        {"number", Response::json(R"({"rating":1})"), "earlier"},
        {"missing", Response::json(R"({"rate":"1"})"), "earlier"},
        {"not JSON", Response::text("<html>gateway</html>"), "earlier"},
        {"huge", Response::json(huge), "earlier"},
        {"server error page", Response::text("oops", 500), "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::standard().setString(rateMeKey, "earlier");
        server.route("GET", "/vorlane/", [c](const standin::Request&) { return c.answer; });
        LogCapture log;
        start(server.baseUrl());
        // Real I/O: wait for the answer to be handled, not for a time.
        const bool changes = c.stored != QString("earlier");
        ASSERT_TRUE(test::processEventsUntil([&] {
            if (changes)
                return Preferences::standard().string(rateMeKey) == c.stored;
            return log.contains("error on decode: ") || log.contains("Error Domain=");
        })) << log.lines().join("\n").toStdString();
        EXPECT_EQ(Preferences::standard().string(rateMeKey), c.stored);
        setRootViewController(window, nullptr);
        splash.reset();
    }
}

TEST_F(SplashTest, RandomIdentifiersUseTheWholeAlphabetAndNothingElse) {
    EXPECT_EQ(SplashVC::randomString(0), "");
    QSet<QChar> seen;
    for (int i = 0; i < 400; ++i) {
        const QString id = SplashVC::randomString(5);
        ASSERT_EQ(id.size(), 5);
        for (QChar c : id) {
            ASSERT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
            seen.insert(c);
        }
    }
    // 400 identifiers of 5 characters make 2000 draws, so more than 55 of the 62 characters should
    // appear.
    EXPECT_GT(seen.size(), 55) << "draws spread over all 62 characters";
}

TEST_F(SplashTest, AMalformedHostSendsNothingAndStillShowsMainNav) {
    Preferences::standard().setString(rateMeKey, "1");
    LogCapture log;
    start("not a url");
    // 4.75 s is past the 4.7 s point at which MainNav is presented.
    test::runFor(*clock, 4.75);
    EXPECT_NE(splash->presentedViewController(), nullptr);
    EXPECT_TRUE(log.contains("contentHostBaseUrl")) << log.lines().join("\n").toStdString();
    // The rating stays "1" because no request was sent.
    EXPECT_EQ(Preferences::standard().string(rateMeKey), "1");
}

} // namespace
} // namespace pellwick
