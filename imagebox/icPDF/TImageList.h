#pragma once

#include "imagebox/icPDF/TPDFImage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pixmoor::imagebox {

// The ordered page list of a PDF document; owns its pages.
class TImageList {
public:
    // Inserts a page at a 1-based position taken as an unsigned number: 1 puts it first,
    // 2..count makes it that page, 0, a negative value or any value beyond the count appends.
    void Insert(std::unique_ptr<TPDFImage> page, std::int32_t position);
    void Clear() { pages_.clear(); }
    // The page with the 1-based number, or nullptr when there is none.
    const TPDFImage* Items(std::int32_t number) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(pages_.size()); }

private:
    std::vector<std::unique_ptr<TPDFImage>> pages_;
};

}  // namespace pixmoor::imagebox
