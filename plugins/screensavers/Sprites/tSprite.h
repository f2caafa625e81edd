#pragma once

#include <QSize>

#include <cstdint>

namespace pixmoor::saver::sprites {

// One bouncing figure, in pixels: its place, its cell size, its speeds and where the pictures
// and masks of its three poses lie in the sprite sheet.
struct tSprite {
    std::int16_t Frame = 0;  // pose shown this frame: 0, 1 or 2
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Width = 0;
    std::int16_t Height = 0;
    std::int16_t DX = 0;  // pixels per frame, positive to the right
    std::int16_t DY = 0;  // upward strength, lowered by 1 every frame
    std::int16_t SrcX[3] = {};
    std::int16_t SrcY[3] = {};
    std::int16_t MaskX[3] = {};
    std::int16_t MaskY[3] = {};
};

// What differs between the two sprite templates.
struct SpriteTemplate {
    const char* programName;
    int tableSize;        // entries of the sprite table
    int maxCount;         // the count box's maximum
    QSize cell;           // one pose's cell
    int startDrop;        // new sprites start at H - startDrop
    int floorDrop;        // the floor line lies at H - floorDrop
    double launchSpread;  // start strength: nearest(r x spread + base)
    double launchBase;
    double floorDivisor;  // strength at the floor: nearest(r x (H / divisor) + 4), at most max
    int floorMaxLaunch;
    double lift;       // pixels per unit of strength each frame
    bool hasPoses;     // the pose follows the jump (else pose 0 always)
    bool ballPerCell;  // each sprite keeps one cell (balls) rather than three poses
    const char* speedKey;
    int speedDefault;
    const char* countKey;
    int countDefault;
    const char* speedLabel;
    const char* countLabel;
    int maxTextLength;  // 0: no limit
    bool countCommitsOnChange;
    bool reportsLoopErrors;  // a failing frame loop shows its step and ends the run
};

inline constexpr int kSpeedMin = 1;
inline constexpr int kSpeedMax = 50;
inline constexpr int kCountMin = 1;

inline constexpr SpriteTemplate kSleighjump{.programName = "Sleighjump",
                                            .tableSize = 26,
                                            .maxCount = 20,
                                            .cell = QSize(130, 160),
                                            .startDrop = 100,
                                            .floorDrop = 120,
                                            .launchSpread = 26.0,
                                            .launchBase = 10.0,
                                            .floorDivisor = 24.0,
                                            .floorMaxLaunch = 36,
                                            .lift = 0.95,
                                            .hasPoses = true,
                                            .ballPerCell = false,
                                            .speedKey = "SantaSpeed",
                                            .speedDefault = 15,
                                            .countKey = "SantaCount",
                                            .countDefault = 10,
                                            .speedLabel = "Santa speed",
                                            .countLabel = "Santa Count",
                                            .maxTextLength = 2,
                                            .countCommitsOnChange = false,
                                            .reportsLoopErrors = false};

inline constexpr SpriteTemplate kOrbleap{.programName = "Orbleap",
                                         .tableSize = 31,
                                         .maxCount = 30,
                                         .cell = QSize(75, 75),
                                         .startDrop = 75,
                                         .floorDrop = 75,
                                         .launchSpread = 10.0,
                                         .launchBase = 4.0,
                                         .floorDivisor = 16.0,
                                         .floorMaxLaunch = 50,
                                         .lift = 0.5,
                                         .hasPoses = false,
                                         .ballPerCell = true,
                                         .speedKey = "BallsSpeed",
                                         .speedDefault = 20,
                                         .countKey = "BallsCount",
                                         .countDefault = 30,
                                         .speedLabel = "Balls speed",
                                         .countLabel = "Balls Count",
                                         .maxTextLength = 0,
                                         .countCommitsOnChange = true,
                                         .reportsLoopErrors = true};

}  // namespace pixmoor::saver::sprites
