#pragma once

#include "imagebox/icBitmap/icErrors.h"

namespace pixmoor::imagebox {

// A PDF file that the page inserter cannot read or update ("Source PDF file is invalid").
class EPDFError : public EImageBoxError {
public:
    using EImageBoxError::EImageBoxError;
};

}  // namespace pixmoor::imagebox
