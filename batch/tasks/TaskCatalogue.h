#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace pixmoor {

// The tasks of the task basket, by their stored number. Numbers 18, 19, 36, 39, 41, 42, 43 and
// 79 are not used.
enum TaskFunctionID : std::int32_t {
    tfNone = 0,
    tfCrop = 1,
    tfResize = 2,
    tfCanvas = 3,
    tfOrientation = 4,
    tfRotate = 5,
    tfLevels = 6,
    tfSaturation = 7,
    tfBrightness = 8,
    tfContrast = 9,
    tfBlur = 10,
    tfGamma = 11,
    tfSharpen = 12,
    tfColorBalance = 13,
    tfHueAdjustment = 14,
    tfReduceColors = 15,
    tfShiftEffect = 16,
    tfTonesEffect = 17,
    tfBlurSimple = 20,
    tfBlurSmart = 21,
    tfBlurHeavy = 22,
    tfBlurSoft = 23,
    tfBlurMotion = 24,
    tfBlurFar = 25,
    tfBlurRadial = 26,
    tfBlurZoom = 27,
    tfTonesGray = 28,
    tfTonesSepia = 29,
    tfTonesAmbient = 30,
    tfTonesAdjustment = 31,
    tfWavesSimple = 32,
    tfWavesBlock = 33,
    tfWavesCircular = 34,
    tfWavesEnhanced = 35,
    tfBorderEmboss = 37,
    tfBorderNeon = 38,
    tfBorderEdges = 40,
    tfMetallic = 44,
    tfMetallicGold = 45,
    tfMetallicIce = 46,
    tfInvertion = 47,
    tfMonochrome = 48,
    tfRandomPoints = 49,
    tfSolarize = 50,
    tfCanvasAdjustment = 51,
    tfRelief = 52,
    tfTile = 53,
    tfFragment = 54,
    tfFog = 55,
    tfOilPaint = 56,
    tfFrostGlass = 57,
    tfRainDrop = 58,
    tfInvert = 59,
    tfFrame = 60,
    tfMask = 61,
    tfShadow = 62,
    tfWatermark = 63,
    tfText = 64,
    tfDiffuse = 65,
    tfRock = 66,
    tfNoise = 67,
    tfMelt = 68,
    tfFishEye = 69,
    tfTwirl = 70,
    tfSwirl = 71,
    tfMake3D = 72,
    tfFourCorners = 73,
    tfCaricature = 74,
    tfRoll360 = 75,
    tfPolarCoordinates = 76,
    tfCylindrical = 77,
    tfMosaic = 78,
    tfRedEye = 80,
};

// Who carries a task out: nobody (0, Levels, red-eye correction, which only the task preview
// performs), the task executor through the image box, or the effects library.
enum class TaskAction { None, ImageBox, Effect };

struct TaskCatalogueEntry {
    TaskFunctionID id;
    const char* listName;  // "" for the ids without one
    TaskAction action;
};

// Every task id, in ascending order.
std::span<const TaskCatalogueEntry> taskCatalogue();
// The catalogue row of an id, or nullptr for a number that is no task.
const TaskCatalogueEntry* fncFindTask(std::int32_t id);

// The seventeen text parameters of a task row.
inline constexpr int kTaskParameterCount = 17;

// One task of the basket: its id, its list name in lower case (the icon key of its display
// rows) and seventeen text parameters, whose meaning depends on the task.
struct TaskEntry {
    std::int32_t functionID = tfNone;
    QString tag;
    std::array<QString, kTaskParameterCount> p;
};

namespace modProcessAllTasks {

// The list name of a task id ("Crop", "Blur - Smart"...), "" for any other number.
QString fncTaskName(std::int32_t id);

}  // namespace modProcessAllTasks

}  // namespace pixmoor
