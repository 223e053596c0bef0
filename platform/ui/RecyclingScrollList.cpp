/*
 * Shows a long list with only enough row objects to cover the viewport and a margin. Generate
 * sizes the content and unbinds the rows; scrolling raises onValueChanged, which leads to Refresh.
 * That works out the range of visible indexes, frees rows outside it and binds free ones to the
 * indexes that lack a row, making new rows only when none is free. An index of -1 marks a free
 * row, and window_ holds the inputs of the last complete pass so an unchanged list costs little.
 */
#include "platform/ui/RecyclingScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace platform {

void RecyclingScrollList::Awake() {
    if (ScrollRect* s = Scroll())
        s->onValueChanged.Add([this](glm::vec2) { Refresh(); }, this);
}

void RecyclingScrollList::OnDestroy() {
    // Uses the field directly, so that destruction does not start a component search.
    if (scrollRect)
        scrollRect->onValueChanged.RemoveOwner(this);
}

ScrollRect* RecyclingScrollList::Scroll() {
    if (!scrollRect)
        scrollRect = GetComponent<ScrollRect>();
    return scrollRect;
}

void RecyclingScrollList::Generate(int count) {
    ScrollRect* s = Scroll();
    if (!s || !s->content) {
        Log::Error("RecyclingScrollList needs a scroll view with content");
        return;
    }
    itemCount_ = std::max(0, count);
    RectTransform* content = s->content;
    // Anchors and pivot on the top edge make the content grow downwards, with row 0 at the top
    // whatever the count.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({content->sizeDelta().x, rowHeight * static_cast<float>(itemCount_)});
    for (Row& r : rows_)
        r.index = -1;  // every row is bound afresh
    // Forces a full pass even when the count is the same as before, since the data behind the rows
    // may differ.
    windowKnown_ = false;
    Refresh();
}

float RecyclingScrollList::normalizedPosition() {
    ScrollRect* s = Scroll();
    return s ? s->verticalNormalizedPosition() : 1.0f;
}

void RecyclingScrollList::SetNormalizedPosition(float value) {
    if (ScrollRect* s = Scroll())
        s->SetVerticalNormalizedPosition(value);
    // If the scroll view's event has already refreshed the rows, this call ends at the window
    // check.
    Refresh();
}

void RecyclingScrollList::ScrollToIndex(int index) {
    ScrollRect* s = Scroll();
    if (!s || !s->content)
        return;
    RectTransform* view = s->viewport ? s->viewport : dynamic_cast<RectTransform*>(transform());
    float range = rowHeight * static_cast<float>(itemCount_) - view->rect().height;
    if (range <= 0.0f)
        return;
    // Position 1 is the top and 0 the bottom. With 100 rows of 40 and a view of 400 the range is
    // 3600: index 45 has top 1800 and gives 0.5, while index 95 has top 3800 and is capped to 0.
    float top = rowHeight * static_cast<float>(std::clamp(index, 0, std::max(0, itemCount_ - 1)));
    s->StopMovement();
    SetNormalizedPosition(1.0f - std::min(1.0f, top / range));
}

GameObject* RecyclingScrollList::GetRow(int number) const {
    return number >= 0 && number < rowCount() ? rows_[static_cast<std::size_t>(number)].object
                                              : nullptr;
}

int RecyclingScrollList::IndexOfRow(const GameObject* row) const {
    for (const Row& r : rows_)
        if (r.object == row)
            return r.index;
    return -1;
}

GameObject* RecyclingScrollList::RowForIndex(int index) const {
    // Without the test for a negative index, asking for -1 would return a free row.
    for (const Row& r : rows_)
        if (r.index == index && index >= 0)
            return r.object;
    return nullptr;
}

void RecyclingScrollList::Refresh() {
    ScrollRect* s = Scroll();
    // Callbacks run below may scroll or refresh again; the flag turns such nested calls away while
    // rows_ is being changed.
    if (refreshing_ || !s || !s->content || !rowTemplate || rowHeight <= 0.0f)
        return;
    refreshing_ = true;
    RectTransform* content = s->content;
    RectTransform* view = s->viewport ? s->viewport : dynamic_cast<RectTransform*>(transform());
    // A free row that something switched on also calls for a pass, so that it is hidden again.
    if (windowKnown_ && WindowInputsNow(content, view) == window_ &&
        std::none_of(rows_.begin(), rows_.end(),
                     [](const Row& r) { return r.index < 0 && r.object->activeSelf(); })) {
        refreshing_ = false;
        return;
    }
    bool complete = true;
    // How far the content's top has moved above the viewport's top.
    Rect viewRect = view->rect();
    float contentTop = view->InverseTransformPoint(content->GetWorldCorners()[1]).y;
    float scrolled = contentTop - viewRect.yMax();
    // With 100 scrolled, rows of 40, a view of 400 and a margin of 1, first is 2 - 1 = 1 and last
    // is 12 + 1 = 13.
    int first = static_cast<int>(std::floor(scrolled / rowHeight)) - marginRows;
    int last = static_cast<int>(std::floor((scrolled + viewRect.height) / rowHeight)) + marginRows;
    first = std::max(first, 0);
    // For an empty list last is -1, so the loop that binds rows does not run.
    last = std::min(last, itemCount_ - 1);

    // Free the rows whose index left the window.
    for (Row& r : rows_) {
        if (r.index >= 0 && (r.index < first || r.index > last)) {
            // Raised while the row still has its index. Freeing comes before binding so these rows
            // can be reused in the same pass.
            onRowInvisible.Invoke(r.object, r.index);
            r.index = -1;
        }
    }
    for (int index = first; index <= last; ++index) {
        // Rows that stay in the window are neither moved nor bound again.
        if (RowForIndex(index))
            continue;
        auto spare =
            std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.index < 0; });
        if (spare == rows_.end()) {
            GameObject* made = rowTemplate(content);
            if (!made) {
                // The window is then not recorded as known, so the next Refresh tries again.
                complete = false;
                break;
            }
            rows_.push_back({made, -1});
            // Found anew because push_back can invalidate iterators.
            spare = rows_.end() - 1;
        }
        spare->index = index;
        GameObject* row = spare->object;
        row->SetActive(true);
        // Row 3 at height 40 is placed 120 below the content's top edge, stretched to its width.
        if (auto* rt = dynamic_cast<RectTransform*>(row->transform()))
            rt->Set({0, 1}, {1, 1}, {0.5f, 1.0f}, {0.0f, -rowHeight * static_cast<float>(index)},
                    {0.0f, rowHeight});
        if (onBind)
            onBind(row, index);
        onRowVisible.Invoke(row, index);
    }
    // Done last, so a row freed and reused in this pass is not switched off and on.
    for (Row& r : rows_)
        if (r.index < 0 && r.object->activeSelf())
            r.object->SetActive(false);
    // Taken now, as placing and binding the rows may have moved things.
    window_ = WindowInputsNow(content, view);
    windowKnown_ = complete;
    refreshing_ = false;
}

RecyclingScrollList::WindowInputs RecyclingScrollList::WindowInputsNow(
    const RectTransform* content, const RectTransform* view) const {
    return {content,
            view,
            content->HierarchyStamp(),
            view->HierarchyStamp(),
            RectTransform::LayoutEpoch(),
            rowHeight,
            marginRows,
            itemCount_};
}

}  // namespace platform
