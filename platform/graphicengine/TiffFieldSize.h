#pragma once

#include <cstdint>

namespace pixmoor::graphicengine {

// Bytes per value of a TIFF field type; 0 for a type of unknown size.
constexpr int TiffFieldSize(std::uint16_t type) {
    switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
            return 1;
        case 3:
        case 8:
            return 2;
        case 4:
        case 9:
        case 11:
        case 13:
            return 4;
        case 5:
        case 10:
        case 12:
            return 8;
        default:
            return 0;
    }
}

}  // namespace pixmoor::graphicengine
