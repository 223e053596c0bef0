/*
 * Exercises a ScrollRect by finger and by code, then a RecyclingScrollList that shares its view
 * and content. The list fixture builds on the scroll fixture, and its callbacks record how many
 * rows were made and which index each row was last given. ExpectVisibleRowsShown compares that
 * record with the rectangles on screen after each kind of scrolling or layout change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingScrollList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiDraw.h"
#include "tests/support/UiFixture.h"

namespace platform::ui_test {
namespace {

class ScrollTest : public UiTest {
  protected:
    ScrollTest() {
        view = Box("Scroll", {0, 0}, {800, 500});
        content = RectTransform::Create("Content", view);
        // The content hangs from the view's top edge and is 2000 high in a 500 view, so its y runs
        // from 0 at the top to 1500 at the bottom.
        content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
    }
    // Splits the movement into equal steps, one Move each, and lifts the finger where the last
    // step ended. A positive dy moves the finger up and so scrolls towards the end of the content.
    void Drag(float dy, int frames) {
        glm::vec2 p = Centre(view);
        Down(p);
        for (int i = 1; i <= frames; ++i)
            Move(p + glm::vec2{0, dy * static_cast<float>(i) / static_cast<float>(frames)});
        Up(p + glm::vec2{0, dy});
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromTopToBottom) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    // The normalized value is 1 at the top, so y is (1 - value) * 1500: 1500 for 0 and 750 for
    // 0.5.
    EXPECT_NEAR(content->anchoredPosition().y, 1500, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 750, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5f);
}

TEST_F(ScrollTest, DragMovesTheContentAndItCoastsAfterRelease) {
    Drag(300, 6);
    float released = content->anchoredPosition().y;
    // Allows up to 50 of the 300 units to be lost before the content follows the finger.
    EXPECT_GT(released, 250);
    Frames(10);
    EXPECT_GT(content->anchoredPosition().y, released + 1) << "keeps going";
    Frames(600);
    // Compared exactly, so the velocity must end at zero and not merely become small.
    EXPECT_EQ(scroll->velocity(), glm::vec2(0)) << "and comes to rest";
    EXPECT_LE(content->anchoredPosition().y, 1500.01f);
}

TEST_F(ScrollTest, PulledPastTheTopItStretchesLessAndSpringsBack) {
    glm::vec2 p = Centre(view);
    Down(p);
    Move(p - glm::vec2{0, 200});
    Move(p - glm::vec2{0, 300});
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    // The finger went 300 beyond the top, and the content has to lag behind it by more than 10.
    EXPECT_GT(pulled, -300 + 10) << "resists";
    Up(p - glm::vec2{0, 300});
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(ScrollTest, ViewportClipsWhatItShows) {
    Box("Row", {0, 0}, {100, 100}, content);
    // Taken by value, because the list that Build returns is a temporary.
    auto cmds = CanvasSystem::Build().commands();
    ASSERT_GE(cmds.size(), 3u);
    // Searched for rather than indexed, since other commands may come before the clip.
    auto push = std::find_if(cmds.begin(), cmds.end(), [](const UiDrawCommand& c) {
        return c.kind == UiDrawCommand::Kind::PushClip;
    });
    ASSERT_NE(push, cmds.end());
    EXPECT_EQ(push->rect, view->WorldRect());
    EXPECT_EQ(cmds.back().kind, UiDrawCommand::Kind::PopClip);
}

TEST_F(ScrollTest, ButtonInAListClicksOnTapButNotAfterAScroll) {
    int clicks = 0;
    RectTransform* row = Box("Row", {0, 0}, {600, 100}, content);
    row->SetAnchors({0.5f, 1}, {0.5f, 1});
    row->SetAnchoredPosition({0, -150});
    row->gameObject()->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    Tap(Centre(row));
    EXPECT_EQ(clicks, 1);
    Drag(200, 4);
    EXPECT_EQ(clicks, 1) << "a drag is not a click";
    EXPECT_GT(content->anchoredPosition().y, 100);
}

class ScrollListTest : public ScrollTest {
  protected:
    ScrollListTest() {
        list = view->gameObject()->AddComponent<RecyclingScrollList>();
        list->rowHeight = 100;
        list->rowTemplate = [this](Transform* parent) {
            ++made;
            return RectTransform::Create("Cell", parent)->gameObject();
        };
        // Overwrites the entry when a row is reused, so bound holds each row's latest index.
        list->onBind = [this](GameObject* row, int index) { bound[row] = index; };
    }
    /// Rows active now must show the indices that are inside the viewport.
    void ExpectVisibleRowsShown() {
        // Checks in two steps: first, each active row must carry its bound index and sit 100 units
        // further down per index; then, each index in view must be among those rows. Extra active
        // rows just outside the view are allowed.
        Rect v = view->WorldRect();
        std::set<int> shown;
        for (int i = 0; i < list->rowCount(); ++i) {
            GameObject* row = list->GetRow(i);
            if (!row->activeSelf())
                continue;
            int index = list->IndexOfRow(row);
            EXPECT_EQ(bound[row], index);
            Rect r = static_cast<RectTransform*>(row->transform())->WorldRect();
            EXPECT_NEAR(r.height, 100, 0.01f);
            EXPECT_NEAR(r.yMax(), content->WorldRect().yMax() - 100.0f * index, 0.01f);
            shown.insert(index);
        }
        for (int i = 0; i < list->itemCount(); ++i) {
            float top = content->WorldRect().yMax() - 100.0f * i;
            // Needs more than one pixel of overlap, so a row that only touches an edge is not
            // demanded. At the top, index 4 is required, while index 5 starts exactly at the lower
            // edge and is not.
            if (top - 100 < v.yMax() - 1 && top > v.y + 1) {
                EXPECT_TRUE(shown.contains(i)) << "index " << i << " is in view";
            }
        }
    }
    RecyclingScrollList* list = nullptr;
    int made = 0;
    std::map<GameObject*, int> bound;
};

TEST_F(ScrollListTest, MakesOnlyTheVisibleRowsAndReusesThemWhileScrolling) {
    list->Generate(100);
    EXPECT_NEAR(content->rect().height, 10000, 0.01f);
    EXPECT_LE(made, 5 + 2) << "500 of viewport, rows of 100, one spare each side";
    ExpectVisibleRowsShown();
    const int afterFirst = made;

    // At 0.5 the offset is 0.5 * 9500 = 4750, so indices 47 to 52 are in view: six rows, one more
    // than fit exactly. No frame runs before the check, so the rows must be rebound at once.
    for (float pos : {0.5f, 0.0f, 0.37f, 1.0f}) {
        list->SetNormalizedPosition(pos);
        ExpectVisibleRowsShown();
    }
    list->ScrollToIndex(60);
    EXPECT_NE(list->RowForIndex(60), nullptr);
    EXPECT_EQ(list->RowForIndex(10), nullptr);
    Drag(-250, 5);
    Frames(200);
    ExpectVisibleRowsShown();
    EXPECT_LE(made, afterFirst + 1) << "rows are reused, not made anew";
}

TEST_F(ScrollListTest, RowsFollowEveryChangeMadeBehindTheScrollView) {
    list->Generate(100);
    Frames();
    ExpectVisibleRowsShown();
    // Changes that do not go through the scroll view: the rows catch up by the next frame.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"content moved",
         [&] {
             // The view now covers 2350 to 2850 of the content, which is indices 23 to 28.
             content->SetAnchoredPosition({0, 2350});
         }},
        {"viewport grown",
         [&] {
             // These changes add up: from the same offset, 900 units of height need indices 23 to
             // 32, so more rows must appear.
             view->SetSizeDelta({600, 900});
         }},
        {"list moved",
         [&] {
             view->transform()->SetLocalPosition({0, -300, 0});
         }},
    };
    for (const Case& c : cases) {
        c.change();
        Frames();
        SCOPED_TRACE(c.what);
        ExpectVisibleRowsShown();
    }
    // A spare row shown from outside is hidden again.
    list->Generate(3);
    Frames();
    GameObject* spare = nullptr;
    // With three items left, rows from the longer list have no item and report a negative index.
    for (int i = 0; i < list->rowCount(); ++i)
        if (list->IndexOfRow(list->GetRow(i)) < 0)
            spare = list->GetRow(i);
    ASSERT_NE(spare, nullptr);
    spare->SetActive(true);
    Frames();
    EXPECT_FALSE(spare->activeSelf());
}

TEST_F(ScrollListTest, ShortListMakesOneRowPerItem) {
    list->Generate(3);
    // Five rows would fit the view, but no spares are made beyond the three items.
    EXPECT_EQ(made, 3);
    // The content is shorter than the view, so there is no distance to scroll and the position
    // must read as the top.
    EXPECT_FLOAT_EQ(list->normalizedPosition(), 1.0f);
    ExpectVisibleRowsShown();
}

}  // namespace
}  // namespace platform::ui_test
