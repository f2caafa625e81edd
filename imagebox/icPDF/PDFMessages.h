/*
 * Fixed error texts that the PDF source reader hands to pdfsyntax::fail, where they become the
 * message of the thrown EPDFError.
 */
#pragma once

namespace pixmoor::imagebox {

// The messages of the PDF page inserter.
inline constexpr char kPDFInvalid[] = "Source PDF file is invalid";
inline constexpr char kPDFXref[] = "Error reading cross reference table";
// Used when a linearized file's trailer /Size disagrees with its table.
inline constexpr char kPDFLinearized[] = "Error in source PDF file";
inline constexpr char kPDFMissingData[] = "Missing data in cross reference tables";
inline constexpr char kPDFNoPages[] = "Unable to find Pages table in source PDF file";
inline constexpr char kPDFPages[] = "Error reading Pages table in source PDF file";

}  // namespace pixmoor::imagebox
