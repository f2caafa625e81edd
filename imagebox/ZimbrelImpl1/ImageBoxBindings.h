#pragma once

// The dispatch bindings of the image box, kept by member family. Each family has three parts:
//   - its member declarations in IImageBox<Family>Members.inc, included in the member list
//     of IImageBox.cpp;
//   - its typed members, declared in ImageBox.h and written in ImageBox<Family>.cpp;
//   - the bindings of those members to their names, given by ImageBox<Family>Bindings() at
//     the end of ImageBox<Family>.cpp and declared here.
// The dispatch table (ImageBox.cpp) joins the spans of every family listed in
// kImageBoxFamilies; a new family adds its function here and to that list.

#include "platform/com/DispatchTable.h"

#include <span>

namespace pixmoor::imagebox {

using BindingSpan = std::span<const com::Binding>;

// Image, file, exchange and editing members (ImageBox.cpp).
BindingSpan ImageBoxImageBindings();
// Drawing, text, view, selection and window members (ImageBoxDrawing.cpp).
BindingSpan ImageBoxDrawingBindings();
// Printing members and the Print Preview captions (ImageBoxPrint.cpp).
BindingSpan ImageBoxPrintBindings();
// File Info, Exif and ICC members and metadata in files (ImageBoxMetaData.cpp).
BindingSpan ImageBoxMetaDataBindings();
// Multi-page TIFF and PDF members (ImageBoxPages.cpp).
BindingSpan ImageBoxPagesBindings();
// Scanning members (ImageBoxTwain.cpp).
BindingSpan ImageBoxTwainBindings();

// Every family, in the order the dispatch table joins them.
inline constexpr BindingSpan (*kImageBoxFamilies[])() = {
    ImageBoxImageBindings,
    ImageBoxDrawingBindings,
    ImageBoxPrintBindings,
    ImageBoxMetaDataBindings,
    ImageBoxPagesBindings,
    ImageBoxTwainBindings,
};

}  // namespace pixmoor::imagebox
