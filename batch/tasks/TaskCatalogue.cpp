/*
 * Maps a stored task number to its list name and to whoever carries the task out. One constant
 * table, sorted by number, holds the rows; the row finder searches it by halving, and the name
 * function goes through the finder. Nothing here changes at run time, so calls may come in any
 * order.
 */
#include "batch/tasks/TaskCatalogue.h"

#include <algorithm>

namespace pixmoor {
namespace {

using enum TaskAction;

// Rows must stay in ascending order of id, or the search in fncFindTask can miss them. Similar
// names can differ in who acts: Invertion (47) is an effect, while Invert (59) goes through the
// image box.
constexpr TaskCatalogueEntry kCatalogue[] = {
    {tfNone, "", None},
    {tfCrop, "Crop", ImageBox},
    {tfResize, "Resize", ImageBox},
    {tfCanvas, "Canvas", ImageBox},
    {tfOrientation, "Orientation", ImageBox},
    {tfRotate, "Rotate", ImageBox},
    {tfLevels, "Levels", None},
    {tfSaturation, "Saturation", Effect},
    {tfBrightness, "Brightness", ImageBox},
    {tfContrast, "Contrast", ImageBox},
    {tfBlur, "Blur", ImageBox},
    {tfGamma, "Gamma", Effect},
    {tfSharpen, "Sharpen", ImageBox},
    {tfColorBalance, "Color Balance", Effect},
    {tfHueAdjustment, "Hue Adjustment", Effect},
    {tfReduceColors, "Reduce Colors", Effect},
    {tfShiftEffect, "Shift Effect", Effect},
    {tfTonesEffect, "Tones Effect", Effect},
    {tfBlurSimple, "Blur - Simple", Effect},
    {tfBlurSmart, "Blur - Smart", Effect},
    {tfBlurHeavy, "Blur - Heavy", Effect},
    {tfBlurSoft, "Blur - Soft", Effect},
    {tfBlurMotion, "Blur - Motion", Effect},
    {tfBlurFar, "Blur - Far", Effect},
    {tfBlurRadial, "Blur - Radial", Effect},
    {tfBlurZoom, "Blur - Zoom", Effect},
    {tfTonesGray, "Tones - Gray", Effect},
    {tfTonesSepia, "Tones - Sepia", Effect},
    {tfTonesAmbient, "Tones - Ambient", Effect},
    {tfTonesAdjustment, "Tones - Adjustment", Effect},
    {tfWavesSimple, "Waves - Simple", Effect},
    {tfWavesBlock, "Waves - Block", Effect},
    {tfWavesCircular, "Waves - Circular", Effect},
    {tfWavesEnhanced, "Waves - Enhanced", Effect},
    {tfBorderEmboss, "Border - Emboss/Engrave", Effect},
    {tfBorderNeon, "Border - Neon", Effect},
    {tfBorderEdges, "Border - Edges", Effect},
    {tfMetallic, "Metallic", Effect},
    {tfMetallicGold, "Metallic Gold", Effect},
    {tfMetallicIce, "Metallic Ice", Effect},
    {tfInvertion, "Invertion", Effect},
    {tfMonochrome, "Monochrome", Effect},
    {tfRandomPoints, "Random Points", Effect},
    {tfSolarize, "Solarize", Effect},
    {tfCanvasAdjustment, "Canvas Adjustment", Effect},
    {tfRelief, "Relief", Effect},
    {tfTile, "Tile", Effect},
    {tfFragment, "Fragment", Effect},
    {tfFog, "Fog", Effect},
    {tfOilPaint, "Oil Paint", Effect},
    {tfFrostGlass, "Frost Glass", Effect},
    {tfRainDrop, "Rain Drop", Effect},
    {tfInvert, "Invert", ImageBox},
    {tfFrame, "Frame", ImageBox},
    {tfMask, "Mask", ImageBox},
    {tfShadow, "Shadow", ImageBox},
    {tfWatermark, "Watermark", ImageBox},
    {tfText, "Text", ImageBox},
    {tfDiffuse, "Diffuse", Effect},
    {tfRock, "Rock", Effect},
    {tfNoise, "Noise", Effect},
    {tfMelt, "Melt", Effect},
    {tfFishEye, "Fish Eye", Effect},
    {tfTwirl, "Twirl", Effect},
    {tfSwirl, "Swirl", Effect},
    {tfMake3D, "Make 3D", Effect},
    {tfFourCorners, "Four Corners", Effect},
    {tfCaricature, "Caricature", Effect},
    {tfRoll360, "Roll 360", Effect},
    {tfPolarCoordinates, "Polar Coordinates", Effect},
    {tfCylindrical, "Cylindrical", Effect},
    {tfMosaic, "Mosaic", Effect},
    {tfRedEye, "", None},
};

}  // namespace

// The span points at the static table itself, so it stays valid for the whole run.
std::span<const TaskCatalogueEntry> taskCatalogue() {
    return kCatalogue;
}

const TaskCatalogueEntry* fncFindTask(std::int32_t id) {
    // Finds the first row whose id is not below the wanted one: for the unused number 18 that is
    // tfBlurSimple (20), for 81 it is the end of the table.
    const auto* it = std::lower_bound(std::begin(kCatalogue), std::end(kCatalogue), id,
                                      [](const TaskCatalogueEntry& e, std::int32_t v) {
                                          return e.id < v;
                                      });
    // The end must be ruled out first because it cannot be read. Comparing the ids then rejects a
    // mere neighbour, so 18 gives nullptr and not row 20.
    return it != std::end(kCatalogue) && it->id == id ? it : nullptr;
}

namespace modProcessAllTasks {

QString fncTaskName(std::int32_t id) {
    const TaskCatalogueEntry* entry = fncFindTask(id);
    // Rows 0 and 80 have empty names, so an empty result does not prove that the id is unknown;
    // fncFindTask tells the two apart.
    return entry ? QString::fromLatin1(entry->listName) : QString();
}

}  // namespace modProcessAllTasks
}  // namespace pixmoor
