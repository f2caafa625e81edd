#pragma once

#include "imagebox/icBitmap/icErrors.h"

namespace pixmoor::imagebox {

// A file that should be read is missing or cannot be opened ("File not found: photo.jpg").
class EFOpenError : public EImageBoxError {
public:
    using EImageBoxError::EImageBoxError;
};

// A file that should be written cannot be created or written.
class EFCreateError : public EImageBoxError {
public:
    using EImageBoxError::EImageBoxError;
};

// Data ended before a value could be read ("Stream read error").
class EReadError : public EImageBoxError {
public:
    using EImageBoxError::EImageBoxError;
};

}  // namespace pixmoor::imagebox
