/*
 * Keeps pages under 1-based numbers, taking ownership on insertion and lending out plain pointers
 * that end with the list's contents.
 */
#include "imagebox/icPDF/TImageList.h"

namespace pixmoor::imagebox {

void TImageList::Insert(std::unique_ptr<TPDFImage> page, std::int32_t position) {
    // The cast turns -1 into 4294967295, which falls through to the append branch.
    const auto at = static_cast<std::uint32_t>(position);
    if (at >= 1 && at <= pages_.size())
        pages_.insert(pages_.begin() + (at - 1), std::move(page));
    else
        pages_.push_back(std::move(page));
}

const TPDFImage* TImageList::Items(std::int32_t number) const {
    if (number < 1 || static_cast<std::size_t>(number) > pages_.size())
        return nullptr;
    return pages_[static_cast<std::size_t>(number) - 1].get();
}

}  // namespace pixmoor::imagebox
