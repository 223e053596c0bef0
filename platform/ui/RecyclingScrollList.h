#pragma once
// A long vertical list in a scroll view that makes only the rows it shows. It sits beside a
// ScrollRect, sizes the content for itemCount rows of rowHeight, and keeps rows for the visible
// indices plus `marginRows` above and below. Rows come from rowTemplate (called with the content
// as parent); as the list scrolls, a row whose index leaves the window is moved to a newly
// revealed index and bound again. Rows are numbered by the list in the order it made them
// (GetRow), whatever index they show at the moment.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {

class GameObject;
class RectTransform;
class ScrollRect;
class Transform;

class RecyclingScrollList : public Behaviour {
  public:
    /// Makes one row under `parent`; the list then anchors it to the content's top.
    std::function<GameObject*(Transform* parent)> rowTemplate;
    /// Fills a row for an item index (each time the row is given an index).
    std::function<void(GameObject* row, int index)> onBind;
    /// A row starts or stops showing an index.
    Event<GameObject*, int> onRowVisible;
    Event<GameObject*, int> onRowInvisible;
    /// Height of every row, in the content's layout units.
    float rowHeight = 100.0f;
    /// Rows kept made beyond each edge of the viewport.
    int marginRows = 1;
    /// The scroll view; the one on the same object when not set.
    ScrollRect* scrollRect = nullptr;

    /// Sets the number of items and shows the rows for the current position. Logs an error and
    /// does nothing without a scroll view with content.
    void Generate(int count);
    /// The number of items given to Generate.
    int itemCount() const { return itemCount_; }

    /// 1 at the top of the list, 0 at the bottom.
    float normalizedPosition();
    /// Scrolls there at once and brings the rows in line.
    void SetNormalizedPosition(float value);
    /// Scrolls so that the item's row is at the top of the viewport (as far as the list allows).
    void ScrollToIndex(int index);

    /// Rows made so far, in the order they were made.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    /// The row made `number`th (from 0), or nullptr.
    GameObject* GetRow(int number) const;
    /// The index a row shows, or -1 while it is unused.
    int IndexOfRow(const GameObject* row) const;
    /// The row showing an index, or nullptr when it is not made.
    GameObject* RowForIndex(int index) const;

    /// Brings the rows in line with the scroll position (called after every scroll movement).
    void Refresh();

  protected:
    void Awake() override;
    void LateUpdate() override { Refresh(); }
    void OnDestroy() override;

  private:
    struct Row {
        GameObject* object;
        int index;
    };
    ScrollRect* Scroll();

    // What decides the window of rows, as the last complete refresh left it: a refresh from
    // the same has nothing to do (it is asked for several times a frame).
    struct WindowInputs {
        const RectTransform* content = nullptr;
        const RectTransform* view = nullptr;
        std::uint64_t contentStamp = 0, viewStamp = 0, layoutEpoch = 0;
        float rowHeight = 0.0f;
        int marginRows = 0, itemCount = 0;
        bool operator==(const WindowInputs&) const = default;
    };
    WindowInputs WindowInputsNow(const RectTransform* content, const RectTransform* view) const;

    std::vector<Row> rows_;
    int itemCount_ = 0;
    bool refreshing_ = false;
    WindowInputs window_;
    bool windowKnown_ = false;
};

}  // namespace platform
