#pragma once

#include "platform/scan/ScanDevice.h"

#include <optional>

namespace pixmoor::scan {

// The scanning capabilities an application asks for (resolution, pixel type, units, scan
// frame, tone, feeder, duplex), answered from a device's options by their well-known names.
// Every getter gives nothing when the device has no such option or does not answer.
namespace capabilities {

// Current value, lowest, highest and step of a numeric setting; the step is -1 when the
// device offers a list of values rather than a range.
struct NumberRange {
    double current = -1;
    double min = -1;
    double max = -1;
    double step = -1;
};

// Pixel types and measuring units in the numbering of the image box's enumerations.
enum PixelType { ptUnknown = -1, ptBW = 0, ptGray = 1, ptRGB = 2 };
enum Units { unUnknown = -1, unInches, unCentimeters, unPicas, unPoints, unTwips, unPixels };
enum class Axis { X, Y };
enum class Side { Left, Top, Right, Bottom };

std::optional<NumberRange> range(ScanDevice& device, const std::string& name);
// Resolution in dots per inch of one axis ("x-resolution"/"y-resolution", else "resolution").
std::optional<NumberRange> resolution(ScanDevice& device, Axis axis);
bool setResolution(ScanDevice& device, Axis axis, double dpi);
// Both axes.
bool setResolution(ScanDevice& device, double dpi);

PixelType pixelType(ScanDevice& device);
bool pixelTypeAllowed(ScanDevice& device, int type);
bool setPixelType(ScanDevice& device, int type);

bool unitsAllowed(ScanDevice& device, int units);
// A length of the scan frame converted between millimetres and `units`; pixels use the
// resolution of the axis.
double fromMillimetres(double mm, int units, double dpi);
double toMillimetres(double value, int units, double dpi);
// One side of the scan frame (distance from the top-left corner of the scan bed) in units.
std::optional<double> layoutSide(ScanDevice& device, Side side, int units);
bool setLayoutSide(ScanDevice& device, Side side, int units, double value);
// The largest width or height the device scans, in units.
std::optional<double> physicalSize(ScanDevice& device, Axis axis, int units);

// Document feeder: a "source" entry naming a feeder.
bool hasFeeder(ScanDevice& device);
bool feederInUse(ScanDevice& device);
bool useFeeder(ScanDevice& device, bool use);
// 0 none, 1 one-pass duplex (a duplex source or a "duplex" switch).
int duplexSupport(ScanDevice& device);
bool duplexEnabled(ScanDevice& device);
bool setDuplexEnabled(ScanDevice& device, bool enabled);
// A boolean option's value; nothing when the device has none.
std::optional<bool> flag(ScanDevice& device, const std::string& name);

}  // namespace capabilities

}  // namespace pixmoor::scan
