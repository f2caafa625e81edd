#pragma once

#include <QString>

#include <cstdint>

// The failure rule of the side tools' writes.
namespace pixmoor::ToolErrors {

// Inside a catch block: a failure of the image box (E_UNEXPECTED, such as a folder that cannot
// be written) shows the permission message; any other error goes to the error report under
// `routine` ("frmTwain.ImageBox1_OnAcquire").
void subReportWriteError(std::int32_t line, const QString& routine);

}  // namespace pixmoor::ToolErrors
