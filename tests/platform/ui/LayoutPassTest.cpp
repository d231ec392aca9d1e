// Layout passes settle: what a layout asks of the views it lays out is done in the same pass,
// and nothing a layout does can keep the program busy when nothing changes.
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pellwick {
namespace {

// A view whose layout is whatever the test says.
class LayoutView : public View {
public:
    using View::View;
    std::function<void(LayoutView&)> layout;
    int passes = 0;

protected:
    void layoutSubviews() override {
        ++passes;
        if (layout)
            layout(*this);
    }
};

class LayoutPassTest : public ::testing::Test {
protected:
    LayoutPassTest() {
        root->addSubview(bar);
        root->addSubview(content);
        content->addSubview(inner);
        window.setRootView(root.get());
        window.show();
    }
    ~LayoutPassTest() override { window.setRootView(nullptr); }

    // The program has nothing left to do: the queue is empty, no layout waits, no frame is due.
    void expectSettled(const char* what) {
        EXPECT_TRUE(test::drainMainQueueToEmpty()) << what << ": work keeps coming";
        clock->advance(1);
        EXPECT_TRUE(test::drainMainQueueToEmpty()) << what << ": work keeps coming";
        EXPECT_FALSE(window.isFrameScheduled()) << what;
    }

    ScopedManualClock clock;
    Window window;
    std::unique_ptr<LayoutView> root = std::make_unique<LayoutView>(QRectF(0, 0, 390, 844));
    LayoutView* bar = new LayoutView(QRectF(0, 0, 390, 44));
    LayoutView* content = new LayoutView(QRectF(0, 44, 390, 800));
    LayoutView* inner = new LayoutView(QRectF(0, 0, 100, 100));
};

TEST_F(LayoutPassTest, ALayoutThatReordersAndReplacesItsViewsSettles) {
    // As a navigation container does: place the bar and the content, keep the bar on top.
    root->layout = [this](LayoutView& self) {
        bar->setFrame(QRectF(0, 0, self.bounds().width(), 44));
        content->setFrame(QRectF(0, 44, self.bounds().width(), self.bounds().height() - 44));
        self.bringSubviewToFront(bar);
        self.setNeedsLayout(); // asked while laying out: it is being laid out
    };
    expectSettled("after the first pass");
    EXPECT_FALSE(root->subtreeNeedsLayout());
    const int passes = root->passes;
    root->setNeedsLayout();
    expectSettled("after a second pass");
    EXPECT_EQ(root->passes, passes + 1);
}

TEST_F(LayoutPassTest, PuttingAViewBackWhereItIsChangesNothing) {
    expectSettled("at the start");
    const int passes = root->passes;
    root->bringSubviewToFront(content);
    root->sendSubviewToBack(bar);
    root->insertSubview(bar, 0);
    root->insertSubviewAbove(content, bar);
    EXPECT_FALSE(root->needsLayout());
    EXPECT_FALSE(window.isFrameScheduled());
    expectSettled("after reordering in place");
    EXPECT_EQ(root->passes, passes);

    root->bringSubviewToFront(bar); // a real move
    EXPECT_TRUE(window.isFrameScheduled());
    expectSettled("after a real move");
    EXPECT_EQ(root->subviews().back(), bar);
}

TEST_F(LayoutPassTest, WhatALayoutAsksOfViewsAlreadyLaidOutIsDoneInTheSamePass) {
    // The bar's layout runs before the content's and resizes something the bar's pass passed.
    inner->layout = [](LayoutView& self) { self.setBackgroundColor(Qt::red); };
    content->layout = [this](LayoutView&) { bar->setFrame(QRectF(0, 0, 390, 60)); };
    bar->layout = [this](LayoutView& self) {
        inner->setFrame(QRectF(0, 0, self.bounds().height(), self.bounds().height()));
    };
    window.layoutIfNeeded();
    EXPECT_EQ(inner->frame(), QRectF(0, 0, 60, 60)) << "the bar was laid out again at its size";
    EXPECT_FALSE(root->subtreeNeedsLayout());
    expectSettled("after the pass");
}

// Layouts that undo each other, whether they move nothing or move views back and forth, are
// left as they are after a frame or two, and said once.
TEST_F(LayoutPassTest, LayoutsThatUndoEachOtherCannotKeepTheProgramBusy) {
    const auto toggleWidth = [](View& view) {
        const QRectF frame = view.frame();
        view.setFrame({frame.topLeft(), QSizeF(frame.width() == 100 ? 110 : 100, 44)});
    };
    const std::pair<std::function<void(LayoutView&)>, std::function<void(LayoutView&)>> cases[] = {
        {[this](LayoutView&) { content->setNeedsLayout(); },
         [this](LayoutView&) { bar->setNeedsLayout(); }},
        {[this, toggleWidth](LayoutView&) { toggleWidth(*content); },
         [this, toggleWidth](LayoutView&) { toggleWidth(*bar); }},
    };
    for (const auto& [barLayout, contentLayout] : cases) {
        LogCapture log;
        bar->passes = 0;
        bar->layout = barLayout;
        content->layout = contentLayout;
        bar->setNeedsLayout();
        test::runFor(*clock, 1.0);
        expectSettled("layouts undoing each other");
        EXPECT_LT(bar->passes, 10);
        EXPECT_EQ(log.lines().filter("keeps asking for layout").size(), 1) << "said once";
        bar->layout = content->layout = nullptr;
        bar->setNeedsLayout();
        window.layoutIfNeeded();
        EXPECT_FALSE(root->subtreeNeedsLayout()) << "asked again, the tree lays out";
    }
}

// Two layouts that each move the other's width: every pass moves them on, so they go on frame
// after frame until they settle, however many rounds that takes.
TEST_F(LayoutPassTest, LayoutsThatMoveEachOtherGoOnUntilTheySettle) {
    LogCapture log;
    auto* a = new LayoutView(QRectF(0, 0, 1024, 44));
    auto* b = new LayoutView(QRectF(0, 44, 0, 44));
    a->layout = [b](LayoutView&) {
        if (b->frame().width() < 300)
            b->setFrame(b->frame().adjusted(0, 0, 10, 0));
    };
    b->layout = [a](LayoutView&) {
        if (a->frame().width() > 724)
            a->setFrame(a->frame().adjusted(0, 0, -10, 0));
    };
    content->addSubview(a);
    content->addSubview(b);
    test::runFor(*clock, 2.0);
    EXPECT_EQ(a->frame().width(), 724);
    EXPECT_EQ(b->frame().width(), 300);
    EXPECT_FALSE(root->subtreeNeedsLayout());
    expectSettled("after they settled");
    EXPECT_EQ(log.lines().filter("keeps asking for layout").size(), 0)
        << log.lines().join('\n').toStdString();
}

TEST_F(LayoutPassTest, ALongChainOfLayoutsSettlesOverTheNextFrames) {
    // Each view works out a measure from the one after it and tells the one before it when its
    // measure changes: every round of a pass settles one more view, from the last back. Nothing
    // is drawn differently, so no frame would come for it.
    LogCapture log;
    constexpr int length = 20;
    std::vector<LayoutView*> chain;
    std::vector<int> measures(length, 0);
    for (int i = 0; i < length; ++i) {
        auto* view = new LayoutView(QRectF(0, 20.0 * i, 390, 20));
        view->layout = [&chain, &measures, i](LayoutView&) {
            const int measure = i + 1 < length ? measures[size_t(i + 1)] + 1 : 1;
            if (std::exchange(measures[size_t(i)], measure) != measure && i > 0)
                chain[size_t(i - 1)]->setNeedsLayout();
        };
        chain.push_back(view);
        content->addSubview(view);
    }
    window.layoutIfNeeded();
    test::runFor(*clock, 0.5);
    for (int i = 0; i < length; ++i)
        EXPECT_EQ(measures[size_t(i)], length - i) << "view " << i;
    expectSettled("after the chain");
    EXPECT_EQ(log.lines().filter("laid out in the next frame").size(), 1) << "said once";
}

} // namespace
} // namespace pellwick
