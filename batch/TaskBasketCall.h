#pragma once

#include <cstdint>
#include <memory>

namespace pixmoor {

class BatchImageBox;
namespace ui {
class ListView;
}

// How a job's rows apply the task basket: the lists and the mode of subProcessPages.
struct TaskBasketCall {
    ui::ListView* selectionList = nullptr;
    ui::ListView* taskList = nullptr;
    ui::ListView* previewList = nullptr;
    std::int16_t mode = -1;

    // Applies the task basket to `box` as the call says (`taskList` must be set).
    void subApply(BatchImageBox& box) const;
    // A copy of the task rows this call applies (in preview mode those up to where the preview
    // stops), which a worker thread may read and apply whole in batch mode; nullptr when the
    // preview test fails, so that the rows must read the lists themselves.
    std::unique_ptr<ui::ListView> fncAppliedCopy() const;
};

}  // namespace pixmoor
