/*
 * Turns a click on a task menu into the current task, using fixed tables that pair each caption
 * with a task id. subMenuClick first makes sure that edit mode is on, then looks the caption up in
 * the table of its menu array, stores the id in gCurrentTask and has the filters loaded. The
 * caption is put in lower case before it is compared, so a table entry with a capital letter would
 * never match.
 */
#include "tasks/TaskMenus.h"

#include "tasks/EditGlobals.h"

#include <span>

namespace pixmoor::TaskMenus {
namespace {

struct MenuTask {
    const char* caption;  // lower case
    std::int32_t id;
};

const MenuTask kAdjust[] = {
    {"crop", tfCrop},
    {"resize", tfResize},
    {"canvas", tfCanvas},
    {"orientation", tfOrientation},
    {"rotation", tfRotate},
    {"saturation", tfSaturation},
    {"brightness", tfBrightness},
    {"contrast", tfContrast},
    {"blur", tfBlur},
    {"gamma correction", tfGamma},
    {"sharpen", tfSharpen},
    {"color balance", tfColorBalance},
    {"hue adjustment", tfHueAdjustment},
    {"reduce colors", tfReduceColors},
    {"shift effect", tfShiftEffect},
    {"tones effect", tfTonesEffect},
    {"red-eye correction", tfRedEye},
};
const MenuTask kBlur[] = {
    {"simple", tfBlurSimple}, {"smart", tfBlurSmart},   {"heavy", tfBlurHeavy},
    {"softner", tfBlurSoft},  {"motion", tfBlurMotion}, {"far", tfBlurFar},
    {"radial", tfBlurRadial}, {"zoom", tfBlurZoom},
};
const MenuTask kTones[] = {
    {"gray tones", tfTonesGray},
    {"sepia effect", tfTonesSepia},
    {"ambient light", tfTonesAmbient},
    {"tone adjustment", tfTonesAdjustment},
};
// "simple" also stands in the blur table with a different id, so a caption identifies a task only
// together with its menu array.
const MenuTask kWaves[] = {
    {"simple", tfWavesSimple},
    {"block", tfWavesBlock},
    {"circular", tfWavesCircular},
    {"enhanced", tfWavesEnhanced},
};
const MenuTask kBorders[] = {
    {"emboss/engrave", tfBorderEmboss},
    {"neon", tfBorderNeon},
    {"find edges", tfBorderEdges},
};
const MenuTask kMetallic[] = {
    {"metallic", tfMetallic},
    {"gold", tfMetallicGold},
    {"ice", tfMetallicIce},
};
// "invertion" and "negative" lead to two different tasks, tfInvertion and tfInvert. The spellings
// are lookup keys and must stay the same as the menu captions.
const MenuTask kDistortions[] = {
    {"invertion", tfInvertion},
    {"monochrome", tfMonochrome},
    {"random points", tfRandomPoints},
    {"solarize", tfSolarize},
    {"canvas adjustment", tfCanvasAdjustment},
    {"relief", tfRelief},
    {"tile", tfTile},
    {"fragment", tfFragment},
    {"fog", tfFog},
    {"oil paint", tfOilPaint},
    {"frost glass", tfFrostGlass},
    {"rain drops", tfRainDrop},
    {"negative", tfInvert},
    {"diffuse", tfDiffuse},
    {"rock", tfRock},
    {"noise", tfNoise},
    {"melt", tfMelt},
    {"fish eye", tfFishEye},
    {"twirl", tfTwirl},
    {"swirl", tfSwirl},
    {"make 3d", tfMake3D},
    {"four corners", tfFourCorners},
    {"caricature", tfCaricature},
    {"roll 360", tfRoll360},
    {"polar coordinates", tfPolarCoordinates},
    {"cylindrical", tfCylindrical},
    {"mosaic", tfMosaic},
};
const MenuTask kEnhancement[] = {
    {"add text", tfText},     {"add watermark/merge", tfWatermark},
    {"add frames", tfFrame},  {"add mask", tfMask},
    {"add shadow", tfShadow},
};

// The span only points at its task table and owns nothing; that holds because the tables are
// constants that live as long as the program.
struct MenuTable {
    const char* array;
    std::span<const MenuTask> tasks;
    // When set, spaces around the caption are dropped before the comparison.
    bool trimmed;
};
const MenuTable kMenuTables[] = {
    {"mnuAdjust", kAdjust, false},
    {"mnuBlur", kBlur, false},
    {"mnuTones", kTones, false},
    {"mnuWaves", kWaves, false},
    {"mnuBorders", kBorders, false},
    {"mnuMetallic", kMetallic, true},
    {"mnuDistortions", kDistortions, false},
    {"mnuEnhancement", kEnhancement, false},
};

}  // namespace

const QStringList& fncTaskMenuArrays() {
    // The list is built on the first call and kept, so the returned reference stays valid. The
    // names come in the order of kMenuTables.
    static const QStringList arrays = [] {
        QStringList names;
        for (const MenuTable& table : kMenuTables)
            names << QString::fromLatin1(table.array);
        return names;
    }();
    return arrays;
}

std::int32_t fncTaskForCaption(const QString& array, const QString& caption, std::int32_t current) {
    for (const MenuTable& table : kMenuTables) {
        if (array != QLatin1String(table.array))
            continue;
        // In mnuMetallic a caption " Gold " becomes "gold" and is found; in mnuBlur " Zoom " keeps
        // its spaces and matches nothing.
        const QString key = table.trimmed ? caption.toLower().trimmed() : caption.toLower();
        for (const MenuTask& task : table.tasks)
            if (key == QLatin1String(task.caption))
                return task.id;
    }
    // An unknown array or caption gives back the caller's current task, so such a click doesn't
    // change the task.
    return current;
}

void subMenuClick(const QString& array, const QString& caption, const MenuSteps& steps) {
    if (steps.glngEditMode() == 0)
        steps.CmdPreviewEdit_Click();
    // The id must be stored before subLoadFilters, which is given no task and runs last. Only the
    // id changes here; the parameters in gCurrentTask are left alone.
    gCurrentTask.functionID = fncTaskForCaption(array, caption, gCurrentTask.functionID);
    steps.subLoadFilters();
}

}  // namespace pixmoor::TaskMenus
