// The sprite bounce effect without a screen: new sprites, the floor, edge and pose rules of a
// frame, and the mask AND / picture OR drawing over a known background.
#include "platform/vb/MsgBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Sprites/CodePage.h"
#include "plugins/screensavers/Sprites/SpriteSheet.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace pixmoor;
using namespace pixmoor::saver;
using namespace pixmoor::saver::sprites;

namespace {

// Random numbers handed out in the given order (0.5 once they run out).
struct Randoms {
    std::deque<double> values;
    double next() {
        if (values.empty())
            return 0.5;
        const double value = values.front();
        values.pop_front();
        return value;
    }
};

class SpriteEffect : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // An effect of `kind` on a W x H background of one colour.
    std::unique_ptr<CodePage> make(const SpriteTemplate& kind, int w = 1024, int h = 768,
                                   QRgb background = qRgb(0x80, 0x80, 0x80)) {
        auto page = std::make_unique<CodePage>(kind, [this] { return randoms_.next(); });
        QImage clean(w, h, QImage::Format_RGB32);
        clean.fill(background);
        page->subSetBackground(clean);
        return page;
    }

    Randoms randoms_;
    test::ScratchDir config_;
    QByteArray saved_;
};

}  // namespace

TEST_F(SpriteEffect, NewSpritesStartOnTheBottomWithTheirCellsAndStrengths) {
    // Sleighjump, W 1024, H 768: X = int(r x 924), Y = 668, DX -5 when nearest(r x 6) <= 3,
    // DY = nearest(r x 26 + 10).
    auto figures = make(kSleighjump);
    figures->setSpriteCount(3);
    randoms_.values = {0.999, 0.5, 0.0, /**/ 0.0, 0.5834, 1.0 - 1e-9, /**/ 0.25, 0.4167, 0.5};
    figures->subCreateSprites();
    const tSprite* s = figures->gSprites().data();
    EXPECT_EQ(s[0].X, 923);
    EXPECT_EQ(s[0].Y, 668);
    EXPECT_EQ(s[0].DX, -5);  // nearest(3.0) = 3
    EXPECT_EQ(s[0].DY, 10);
    EXPECT_EQ(s[1].X, 0);
    EXPECT_EQ(s[1].DX, 5);  // nearest(3.5004) = 4
    EXPECT_EQ(s[1].DY, 36);
    EXPECT_EQ(s[2].X, 231);
    EXPECT_EQ(s[2].DX, -5);  // nearest(2.5002) = 3
    EXPECT_EQ(s[2].DY, 23);  // 13 + 10
    for (int pose = 0; pose < 3; ++pose) {
        EXPECT_EQ(s[2].SrcX[pose], 130 * pose);
        EXPECT_EQ(s[2].MaskX[pose], 130 * pose);
        EXPECT_EQ(s[2].SrcY[pose], 0);
        EXPECT_EQ(s[2].MaskY[pose], 160);
    }
    EXPECT_EQ(QSize(s[2].Width, s[2].Height), QSize(130, 160));

    // Orbleap: Y = H - 75, DY = nearest(r x 10 + 4); ten balls of each colour.
    auto balls = make(kOrbleap);
    balls->setSpriteCount(30);
    randoms_.values = {0.5, 0.5, 1.0 - 1e-9};
    balls->subCreateSprites();
    const tSprite* b = balls->gSprites().data();
    EXPECT_EQ(b[0].Y, 693);
    EXPECT_EQ(b[0].DY, 14);
    EXPECT_EQ(QSize(b[0].Width, b[0].Height), QSize(75, 75));
    for (int i : {0, 9, 10, 19, 20, 29}) {
        EXPECT_EQ(b[i].SrcX[0], 75 * (i / 10)) << i;
        EXPECT_EQ(b[i].MaskY[0], 75) << i;
    }
}

TEST_F(SpriteEffect, AFrameAppliesThePoseFloorAndEdgeRules) {
    // W 1024, H 768. Sleighjump: floor 648, right edge X >= 918, left edge X < -24; the pose
    // uses DY and Y before the move. Orbleap: floor 693, right edge X >= 973, pose 0.
    const struct Case {
        const char* what;
        const SpriteTemplate* kind;
        int x, y, dx, dy;
        std::deque<double> randoms;
        int frame, newX, newY, newDX, newDY;
    } cases[] = {
        {"rising fast", &kSleighjump, 400, 300, 5, 10, {}, 0, 405, 290, 5, 9},  // 300 - 9.5
        {"near the top", &kSleighjump, 400, 300, -5, 3, {}, 1, 395, 297, -5, 2},
        {"at the top", &kSleighjump, 400, 300, 5, 1, {}, 1, 405, 299, 5, 0},
        {"still", &kSleighjump, 400, 300, 5, 0, {}, 2, 405, 300, 5, -1},
        {"falling", &kSleighjump, 400, 300, 5, -6, {}, 2, 405, 306, 5, -7},  // 305.7
        {"low and rising", &kSleighjump, 400, 599, 5, 10, {}, 1, 405, 590, 5, 9},
        {"low and falling", &kSleighjump, 400, 600, 5, -3, {}, 1, 405, 603, 5, -4},
        // On the floor: put on it, a new strength nearest(r x 32 + 4), no sideways move.
        {"on the floor", &kSleighjump, 400, 648, 5, -20, {0.5}, 1, 400, 629, 5, 19},
        {"below the floor", &kSleighjump, 400, 700, -5, -20, {0.0}, 1, 400, 644, -5, 3},
        {"strength capped", &kSleighjump, 400, 660, 5, -20, {1.0 - 1e-9}, 1, 400, 614, 5, 35},
        // Right edge: DX := nearest(-(DX x r + 2)), between -(DX + 2) and -2.
        {"right edge", &kSleighjump, 918, 300, 5, 10, {0.5}, 0, 914, 290, -4, 9},
        {"right edge, r 0", &kSleighjump, 930, 300, 5, 10, {0.0}, 0, 928, 290, -2, 9},
        {"right edge, r ~1", &kSleighjump, 918, 300, 5, 10, {1.0 - 1e-9}, 0, 911, 290, -7, 9},
        {"short of the right edge", &kSleighjump, 917, 300, 5, 10, {}, 0, 922, 290, 5, 9},
        // Left edge: DX := nearest(DX x r + 2), which can stay negative.
        {"left edge", &kSleighjump, -25, 300, -5, 10, {0.2}, 0, -24, 290, 1, 9},
        {"left edge, still left", &kSleighjump, -25, 300, -5, 10, {0.9}, 0, -27, 290, -2, 9},
        {"on the left line", &kSleighjump, -24, 300, -5, 10, {}, 0, -29, 290, -5, 9},
        // Floor and an edge together: the edge's DX is the one that moves the sprite.
        {"floor in a corner", &kSleighjump, 930, 648, 5, -2, {0.0, 0.0}, 1, 923, 644, -2, 3},
        // Orbleap: half the lift, its own floor and strength nearest(r x 48 + 4), at most 50.
        {"ball rising", &kOrbleap, 400, 300, 5, 9, {}, 0, 405, 296, 5, 8},  // 295.5 to even
        {"ball on the floor", &kOrbleap, 400, 693, -5, -30, {0.5}, 0, 400, 679, -5, 27},
        {"ball capped", &kOrbleap, 400, 693, -5, -30, {1.0 - 1e-9}, 0, 400, 668, -5, 49},
        {"ball right edge", &kOrbleap, 973, 300, 5, 9, {0.5}, 0, 969, 296, -4, 8},
    };
    for (const Case& c : cases) {
        auto page = make(*c.kind);
        tSprite sprite;
        sprite.X = std::int16_t(c.x);
        sprite.Y = std::int16_t(c.y);
        sprite.DX = std::int16_t(c.dx);
        sprite.DY = std::int16_t(c.dy);
        sprite.Width = std::int16_t(c.kind->cell.width());
        sprite.Height = std::int16_t(c.kind->cell.height());
        randoms_.values = c.randoms;
        page->subMoveSprite(sprite);
        EXPECT_EQ(sprite.Frame, c.frame) << c.what;
        EXPECT_EQ(sprite.X, c.newX) << c.what;
        EXPECT_EQ(sprite.Y, c.newY) << c.what;
        EXPECT_EQ(sprite.DX, c.newDX) << c.what;
        EXPECT_EQ(sprite.DY, c.newDY) << c.what;
    }
}

TEST_F(SpriteEffect, SheetsHaveBlackPictureMarginsAndPureMasks) {
    // Where a mask is white the picture must be black, or the OR would tint the background.
    for (const SpriteTemplate* kind : {&kSleighjump, &kOrbleap}) {
        const QImage sheet = fncMakeSpriteSheet(*kind);
        const int w = kind->cell.width();
        const int h = kind->cell.height();
        ASSERT_EQ(sheet.size(), QSize(3 * w, 2 * h));
        for (int cell = 0; cell < 3; ++cell) {
            int opaque = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = cell * w; x < (cell + 1) * w; ++x) {
                    const QRgb mask = sheet.pixel(x, h + y) & 0xFFFFFF;
                    ASSERT_TRUE(mask == 0 || mask == 0xFFFFFF);
                    if (mask == 0xFFFFFF)
                        ASSERT_EQ(sheet.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
                    else
                        ++opaque;
                }
            }
            // A figure of some size, with a transparent margin all round.
            EXPECT_GT(opaque, w * h / 5) << kind->programName << cell;
            for (int x = cell * w; x < (cell + 1) * w; ++x)
                EXPECT_EQ(sheet.pixel(x, 2 * h - 1) & 0xFFFFFF, 0xFFFFFFu);
        }
    }
}

TEST_F(SpriteEffect, FramesDrawMaskAndPictureOverTheBackgroundAndEraseTheOldPlace) {
    // A striped background shows that the mask keeps it exactly where the figure is not.
    QImage clean(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < clean.height(); ++y)
        for (int x = 0; x < clean.width(); ++x)
            clean.setPixel(x, y,
                           (x / 7 + y / 5) % 2 ? qRgb(0x33, 0x99, 0xCC) : qRgb(0xF0, 0x80, 0x10));
    for (const SpriteTemplate* kind : {&kSleighjump, &kOrbleap}) {
        CodePage page(*kind, [this] { return randoms_.next(); });
        page.subSetBackground(clean);
        page.setSpriteCount(2);
        randoms_.values = {0.2, 0.5, 0.5, 0.6, 0.5, 0.5};
        page.subCreateSprites();
        // In mid-air, apart, each drawn in a pose of its own.
        tSprite* sprites = page.gSprites().data();
        sprites[0].X = 40, sprites[0].Y = 100, sprites[0].DY = 10;
        sprites[1].X = 300, sprites[1].Y = 120, sprites[1].DY = -3;
        const QRect before = CodePage::fncSpriteRect(sprites[0]);
        page.subComposeFrame();
        page.subComposeFrame();
        const QImage& frame = page.workPage().WorkScr;
        const QImage& master = page.workPage().Master;
        for (int i = 0; i < 2; ++i) {
            const tSprite& s = sprites[i];
            const int pose = s.Frame;
            for (int y = 0; y < s.Height; ++y) {
                for (int x = 0; x < s.Width; ++x) {
                    const QRgb expected = (clean.pixel(s.X + x, s.Y + y) &
                                           master.pixel(s.MaskX[pose] + x, s.MaskY[pose] + y)) |
                                          master.pixel(s.SrcX[pose] + x, s.SrcY[pose] + y);
                    ASSERT_EQ(frame.pixel(s.X + x, s.Y + y), expected)
                        << kind->programName << " sprite " << i << " at " << x << "," << y;
                }
            }
        }
        // Where the first sprite stood before, outside its new place, the background is back.
        const QRect now = CodePage::fncSpriteRect(sprites[0]);
        ASSERT_NE(before, now);
        for (int y = before.top(); y <= before.bottom(); ++y) {
            for (int x = before.left(); x <= before.right(); ++x) {
                if (!now.contains(x, y)) {
                    ASSERT_EQ(frame.pixel(x, y), clean.pixel(x, y)) << x << "," << y;
                }
            }
        }
        if (kind->hasPoses) {
            EXPECT_EQ(sprites[0].Frame, 0);
            EXPECT_EQ(sprites[1].Frame, 2);
        }
    }
}

TEST_F(SpriteEffect, CountAndPauseComeWithinTheDialogRanges) {
    const struct {
        const SpriteTemplate* kind;
        const char* speed;
        const char* count;
        int delay, sprites;
    } cases[] = {
        {&kSleighjump, nullptr, nullptr, 15, 10},
        {&kOrbleap, nullptr, nullptr, 20, 30},
        {&kSleighjump, "50", "1", 50, 1},
        {&kSleighjump, "1", "20", 1, 20},
        {&kSleighjump, "99", "26", 50, 20},  // the table's capacity is no count
        {&kOrbleap, "0", "31", 1, 30},
        {&kOrbleap, "-4", "0", 1, 1},
        {&kOrbleap, "fast", "many", 20, 30},
    };
    for (const auto& c : cases) {
        if (c.speed) {
            TemplateSettings::subSaveSetting(c.kind->speedKey, c.speed);
            TemplateSettings::subSaveSetting(c.kind->countKey, c.count);
        }
        CodePage page(*c.kind);
        page.subReadSettings();
        EXPECT_EQ(page.gintSpriteDelay(), c.delay) << c.kind->programName << c.speed;
        EXPECT_EQ(page.gintSpriteCount(), c.sprites) << c.kind->programName << c.count;
    }
}

TEST_F(SpriteEffect, RefreshTakesTheNewBackgroundWithoutTheSpritesAndKeepsThem) {
    TemplateProfile plain;
    frmMain window(plain);
    window.resize(400, 300);
    window.setBackColor(0x00203040);
    auto page = make(kOrbleap, 400, 300);
    page->setSpriteCount(5);
    page->subCreateSprites();
    page->subComposeFrame();
    const auto kept = page->gSprites();
    // The picture changed: a new colour. The sprites on the window's layer stay out of the copy.
    window.setBackColor(0x00405060);
    page->subInitSprites(window, -1);
    const QImage& clean = page->workPage().CleanScreen;
    ASSERT_EQ(clean.size(), QSize(400, 300));
    for (int i = 0; i < 5; ++i) {
        const QRect cell = CodePage::fncSpriteRect(page->gSprites()[i]) & clean.rect();
        EXPECT_EQ(clean.pixel(cell.center()), qRgb(0x60, 0x50, 0x40)) << i;
        EXPECT_EQ(page->gSprites()[i].X, kept[i].X);
        EXPECT_EQ(page->gSprites()[i].Y, kept[i].Y);
        EXPECT_EQ(page->gSprites()[i].DX, kept[i].DX);
        EXPECT_EQ(page->gSprites()[i].DY, kept[i].DY);
    }
    EXPECT_EQ(page->workPage().WorkScr, clean);
}

TEST_F(SpriteEffect, AFailingFrameEndsTheRunOrbleapShowingItsStep) {
    TemplateProfile plain;
    modMain::gblnPreview = 0;
    for (const SpriteTemplate* kind : {&kOrbleap, &kSleighjump}) {
        modMain::gImageIndex.clear();
        frmMain window(plain);
        window.resize(320, 240);
        QStringList shown;
        vb::ScopedMsgBoxHandler answer([&](const vb::MsgBoxRequest& request) {
            shown << request.prompt;
            return int(vb::vbOK);
        });
        bool failing = false;
        CodePage page(*kind, [&]() -> double {
            if (failing)
                throw std::runtime_error("no random number");
            return 0.5;
        });
        QImage clean(320, 240, QImage::Format_RGB32);
        clean.fill(Qt::black);
        page.subSetBackground(clean);
        page.setSpriteCount(1);
        page.subCreateSprites();
        failing = true;
        page.subAnimationLoop(window);
        EXPECT_TRUE(window.fncEnding());
        EXPECT_EQ(shown, kind->reportsLoopErrors ? QStringList{"100"} : QStringList{});
    }
}
