// The reflection: its wave table, where its band goes, the band's pixels, attaching and
// detaching, and the template's show window and settings dialog.
#include "platform/gdi/HandleRegistry.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Reflection/Reflection.h"
#include "plugins/screensavers/Reflection/ReflectionEffect.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <algorithm>

using namespace pixmoor;
using namespace pixmoor::saver;
namespace settings = pixmoor::saver::TemplateSettings;

namespace {

// A capture whose pixel at column x, line s from the bottom is (x, s, 200 - s).
QImage numberedCapture(int width, int lines) {
    QImage image(width, lines, QImage::Format_ARGB32_Premultiplied);
    for (int line = 0; line < lines; ++line)
        for (int x = 0; x < width; ++x) {
            const int s = lines - 1 - line;
            image.setPixel(x, line, qRgb(x % 256, s % 256, (200 - s) & 255));
        }
    return image;
}

// The band's pixel for source column c and line s at alpha a: premultiplied.
QRgb expected(int c, int s, int a) {
    return qRgba(a * (c % 256) / 255, a * (s % 256) / 255, a * ((200 - s) & 255) / 255, a);
}

// Detaches whatever a test left attached.
class ReflectionModule : public testing::Test {
protected:
    void TearDown() override {
        Reflection::Detach();
        Reflection::setClock(nullptr);
    }
};

}  // namespace

TEST(Reflection, WaveTableIsFourPeriodsOfAmplitude35) {
    const Reflection::WaveTable& wave = Reflection::mlngWave();
    const std::vector<int> quarter{0, 3, 7, 10, 13, 16, 19, 22, 25, 27, 29, 31, 32, 33, 34, 35, 35};
    for (std::size_t i = 0; i < quarter.size(); ++i)
        EXPECT_EQ(wave[i], quarter[i]) << i;
    EXPECT_EQ(wave[32], 0);
    EXPECT_EQ(wave[48], -35);
    EXPECT_EQ(wave[64], 0);
    EXPECT_EQ(wave[256], 0);
    for (std::size_t i = 0; i <= 32; ++i) {
        EXPECT_EQ(wave[32 - i], wave[i]) << i;      // rising and falling alike
        EXPECT_EQ(wave[32 + i], -wave[i]) << i;     // the second half below zero
        EXPECT_EQ(wave[64 * 3 + i], wave[i]) << i;  // the fourth period repeats the first
    }
}

TEST(Reflection, TheBandSitsBelowTheWindowHalfItsHeightAtMost128) {
    const struct {
        QRect target;
        QRect band;
    } cases[] = {
        {QRect(100, 50, 640, 200), QRect(80, 250, 680, 100)},
        {QRect(0, 0, 300, 256), QRect(-20, 256, 340, 128)},
        {QRect(0, 0, 300, 257), QRect(-20, 257, 340, 128)},
        {QRect(10, 10, 300, 1080), QRect(-10, 1090, 340, 128)},
        {QRect(0, 0, 7, 3), QRect(-20, 3, 47, 1)},
        {QRect(0, 0, 7, 1), QRect(-20, 1, 47, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reflection::fncReflectionRect(c.target), c.band) << c.target.height();
}

TEST(Reflection, BandPixelsFollowTheSourceRowsAlphaRampAndWave) {
    const QImage capture = numberedCapture(64, 300);
    QImage band(104, 128, QImage::Format_ARGB32_Premultiplied);
    // ms 0..15: phase 0. The top line: the third line from the bottom, alpha 253, no shift.
    Reflection::subComputeReflection(capture, band, 1000);
    for (int x = 0; x < 104; ++x) {
        const bool inside = x >= 20 && x < 84;
        EXPECT_EQ(band.pixel(x, 0), inside ? expected(x - 20, 2, 253) : 0u) << x;
    }
    // The bottom line: alpha 0, so nothing shows.
    for (int x = 0; x < 104; ++x)
        EXPECT_EQ(band.pixel(x, 127), 0u) << x;

    const struct {
        std::uint32_t ms;
        int line;   // from the band's top
        int shift;  // sideways, in source columns
    } cases[] = {
        // Line 63 is y = 64 from the bottom: alpha 127; phase 16 meets entry 80 = 35:
        // 35 x 128 / 255 = 17.56 -> 17.
        {256, 63, 17},
        {1256, 63, 17},  // the phase starts again every second
        {768, 63, -17},  // entry 112 = -35, truncated toward zero
        {0, 63, 0},      // entry 64 = 0
        // Line 120 is y = 7: alpha 13; entry 7 + 3 = 10 is 29: 29 x 242 / 255 = 27.5 -> 27.
        {48, 120, 27},
    };
    for (const auto& c : cases) {
        Reflection::subComputeReflection(capture, band, c.ms);
        const int y = 127 - c.line;
        const int alpha = 255 * y / 128;
        for (int x = 0; x < 104; ++x) {
            const int column = x + c.shift - 20;
            const QRgb want = column < 0 || column >= 64 ? 0u : expected(column, 2 + c.line, alpha);
            ASSERT_EQ(band.pixel(x, c.line), want) << "ms " << c.ms << " x " << x;
        }
    }
}

TEST(Reflection, RowsWhoseSourceLiesOutsideTheCaptureAreTransparent) {
    // A 2-line window: its one band line would show line 2, which it does not have.
    QImage band(47, 1, QImage::Format_ARGB32_Premultiplied);
    band.fill(0xFFFFFFFF);
    Reflection::subComputeReflection(numberedCapture(7, 2), band, 0);
    for (int x = 0; x < 47; ++x)
        EXPECT_EQ(band.pixel(x, 0), 0u) << x;
    // Three lines: it shows the top line, at alpha 0 (the only line is the bottom line).
    band.fill(0xFFFFFFFF);
    Reflection::subComputeReflection(numberedCapture(7, 3), band, 0);
    EXPECT_EQ(band.pixel(25, 0), 0u);
    // A taller band over a short capture: only the lines with a source show.
    QImage tall(47, 4, QImage::Format_ARGB32_Premultiplied);
    tall.fill(0xFFFFFFFF);
    Reflection::subComputeReflection(numberedCapture(7, 4), tall, 0);
    // Line 0: alpha 191, entry 3 = 10 shifts it 10 x 64 / 255 = 2; line 1: alpha 127, 3.
    EXPECT_EQ(tall.pixel(20, 0), expected(2, 2, 191));
    EXPECT_EQ(tall.pixel(19, 1), expected(2, 3, 127));
    EXPECT_EQ(tall.pixel(22, 2), 0u);
    EXPECT_EQ(tall.pixel(22, 3), 0u);
    // A 1-line window has a band of no height: there is no bitmap to render.
    EXPECT_FALSE(Reflection::fncEnsureBitmap(47, 0));
    Reflection::subFreeBitmap();
}

TEST_F(ReflectionModule, AttachRefusesASecondWindowAndWhatIsNoWindow) {
    QWidget holder;
    auto* target = new QWidget(&holder);
    QWidget lone;
    const auto errorOf = [](gdi::Handle handle) {
        try {
            Reflection::Attach(handle);
        } catch (const vb::Err& error) {
            return error;
        }
        return vb::Err(0, "none");
    };
    const vb::Err notAWindow = errorOf(0);
    EXPECT_EQ(notAWindow.number(), std::int32_t(0x80040000u));
    EXPECT_EQ(notAWindow.description(), "Not a valid window");
    EXPECT_EQ(notAWindow.source(), "Reflection::Attach()");
    // A window with no window around it to hold the band: nothing stays attached.
    const vb::Err noBand = errorOf(gdi::HandleRegistry::windowHandle(&lone));
    EXPECT_EQ(noBand.number(), std::int32_t(0x80040000u));
    EXPECT_EQ(noBand.description(), "Could not create window");
    EXPECT_EQ(noBand.source(), "Reflection::Create()");
    EXPECT_FALSE(Reflection::fncAttached());

    Reflection::Attach(gdi::HandleRegistry::windowHandle(target));
    EXPECT_TRUE(Reflection::fncAttached());
    ASSERT_NE(Reflection::fncReflectionWindow(), nullptr);
    EXPECT_TRUE(Reflection::fncReflectionWindow()->testAttribute(Qt::WA_TransparentForMouseEvents));
    const vb::Err second = errorOf(gdi::HandleRegistry::windowHandle(target));
    EXPECT_EQ(second.description(), "Only one window supported in this version");
    EXPECT_EQ(second.source(), "Reflection::Attach()");

    // Detach is safe twice, and a new attach works after it.
    Reflection::Detach();
    Reflection::Detach();
    EXPECT_FALSE(Reflection::fncAttached());
    EXPECT_EQ(holder.findChildren<QWidget*>().size(), 1);  // the band is gone
    Reflection::Attach(gdi::HandleRegistry::windowHandle(target));
    EXPECT_TRUE(Reflection::fncAttached());
    // The target's destruction detaches.
    delete target;
    EXPECT_FALSE(Reflection::fncAttached());
    EXPECT_TRUE(holder.findChildren<QWidget*>().isEmpty());
}

TEST_F(ReflectionModule, TheBandFollowsItsWindowAndShowsItsBottomLines) {
    QWidget holder;
    holder.resize(800, 600);
    auto* box = new ui::PictureBox(&holder);
    box->setAutoSize(true);
    // Grey, with the three bottom lines red, green and blue (from the bottom).
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(qRgb(128, 128, 128));
    const QRgb bottom[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int s = 0; s < 3; ++s)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, 99 - s, bottom[s]);
    box->setPicture(gdi::Picture::fromImage(picture));
    box->move(100, 40);
    Reflection::setClock([] { return 0u; });
    Reflection::Attach(gdi::HandleRegistry::windowHandle(box));
    QWidget* band = Reflection::fncReflectionWindow();
    ASSERT_NE(band, nullptr);
    // Not shown yet: capturing it delivers its pending move, which starts no second render.
    Reflection::subTimerProc();
    EXPECT_EQ(band->geometry(), QRect(80, 140, 240, 50));
    holder.show();
    // Moving or sizing the window places the band at once.
    box->move(150, 60);
    EXPECT_EQ(band->geometry(), QRect(130, 160, 240, 50));
    const QImage& bitmap = Reflection::fncBitmap();
    ASSERT_EQ(bitmap.size(), QSize(240, 50));
    // The top line shows the third line from the bottom (blue), alpha 249, unshifted.
    EXPECT_EQ(bitmap.pixel(20, 0), qRgba(0, 0, 249, 249));
    EXPECT_EQ(bitmap.pixel(219, 0), qRgba(0, 0, 249, 249));
    EXPECT_EQ(bitmap.pixel(19, 0), 0u);
    EXPECT_EQ(bitmap.pixel(220, 0), 0u);
    EXPECT_EQ(qAlpha(bitmap.pixel(120, 1)), 255 * 48 / 50);
    EXPECT_EQ(qRed(bitmap.pixel(120, 1)), 128 * (255 * 48 / 50) / 255);
    box->setFixedSize(300, 400);
    EXPECT_EQ(band->geometry(), QRect(130, 460, 340, 128));
    // The 50 ms timer keeps it there, also after a change the band did not hear of.
    band->setGeometry(0, 0, 10, 10);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return band->geometry() == QRect(130, 460, 340, 128); }, 1000));
    // Once detached, nothing moves it any more.
    QPointer<QWidget> gone(band);
    Reflection::Detach();
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(Reflection::fncBitmap().isNull());
}

TEST_F(ReflectionModule, ABitmapThatCannotBeMadeIsNotWritten) {
    EXPECT_TRUE(Reflection::fncEnsureBitmap(100, 50));
    // Wider than any window can be.
    EXPECT_FALSE(Reflection::fncEnsureBitmap(40000, 64));
    EXPECT_TRUE(Reflection::fncBitmap().isNull());
    // Asked again at the same size, it still has none to give.
    EXPECT_FALSE(Reflection::fncEnsureBitmap(40000, 64));
    EXPECT_TRUE(Reflection::fncEnsureBitmap(100, 50));
    EXPECT_EQ(Reflection::fncBitmap().size(), QSize(100, 50));
}

TEST_F(ReflectionModule, OneAndTwoLineWindowsRenderClean) {
    QWidget holder;
    holder.resize(100, 100);
    for (const int lines : {1, 2}) {
        auto* box = new QWidget(&holder);
        box->setGeometry(30, 10, 7, lines);
        box->setStyleSheet("background: white");
        holder.show();
        Reflection::Attach(gdi::HandleRegistry::windowHandle(box));
        Reflection::subTimerProc();
        const QImage& bitmap = Reflection::fncBitmap();
        if (lines == 1) {
            EXPECT_TRUE(bitmap.isNull());  // a band of no height
        } else {
            ASSERT_EQ(bitmap.size(), QSize(47, 1));
            for (int x = 0; x < 47; ++x)
                EXPECT_EQ(bitmap.pixel(x, 0), 0u) << x;
        }
        Reflection::Detach();
        delete box;
    }
}

namespace {

class ReflectionShow : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        settings::subSaveSetting("UseDesktop", "0");
        settings::subSaveSetting("PlayMusic", "0");
        test::writeAll(pack_, test::fncBuildPack("MZ", test::fncThreePictures()));
    }
    void TearDown() override {
        modMain::subUnloadShowWindow();
        Reflection::Detach();
        qputenv("XDG_CONFIG_HOME", saved_);
    }
    frmMain* load(std::int16_t preview) {
        EXPECT_TRUE(modMain::subLoadImageListFrom(fncReflectionProfile(), pack_, preview));
        return modMain::fncShowWindow();
    }

    test::ScratchDir dir_;
    test::ScratchDir config_;
    QString pack_ = dir_.file("Reflection.scr");
    QByteArray saved_;
};

}  // namespace

TEST_F(ReflectionShow, TheShowReflectsItsPictureAndAClickOnTheBandEndsIt) {
    frmMain* window = load(0);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Reflection::fncAttached());
    EXPECT_TRUE(window->tmrShow.isActive());
    EXPECT_EQ(window->tmrShow.interval(), 5000);
    // Centred with 150 pixels kept free below the picture.
    const QSize inner = window->size();
    EXPECT_EQ(window->picMain->y(), (inner.height() - (200 + 150)) / 2);
    QWidget* band = Reflection::fncReflectionWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return band->y() == window->picMain->geometry().bottom() + 1; }, 1000));
    // A new picture: the band follows it.
    window->tmrShow_Timer();
    EXPECT_EQ(band->geometry(), Reflection::fncReflectionRect(window->picMain->geometry()));
    // A click on the band reaches the window below it.
    const QPoint onBand = band->geometry().center();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, onBand);
    EXPECT_TRUE(window->fncEnding());
    EXPECT_FALSE(Reflection::fncAttached());
}

TEST_F(ReflectionShow, NoReflectionInAPreview) {
    frmMain* window = load(-1);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Reflection::fncAttached());
    EXPECT_TRUE(window->tmrShow.isActive());
}

TEST_F(ReflectionShow, AFailedAttachIsReportedAndThePicturesStay) {
    QWidget holder;
    auto* other = new QWidget(&holder);
    Reflection::Attach(gdi::HandleRegistry::windowHandle(other));
    QStringList messages;
    vb::ScopedMsgBoxHandler answer([&](const vb::MsgBoxRequest& request) {
        messages << request.prompt;
        return int(vb::vbOK);
    });
    frmMain* window = load(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(messages, QStringList{"Could not initialize the reflection.\r\nOnly one window "
                                    "supported in this version"});
    EXPECT_FALSE(window->tmrShow.isActive());
    EXPECT_TRUE(window->isVisible());
    window->subEnd();
}

TEST_F(ReflectionShow, TheDialogReadsAndStoresTheCommonKeysItsOkIsNoDefault) {
    test::ScratchDir fresh;
    qputenv("XDG_CONFIG_HOME", fresh.path().toUtf8());
    {
        frmSetting dialog(fncReflectionProfile());
        EXPECT_EQ(dialog.windowTitle(), "Setting - Reflection");
        EXPECT_EQ(dialog.cmdOk->text(), "OK");
        EXPECT_FALSE(dialog.cmdOk->isDefault());
        EXPECT_FALSE(dialog.cmdOk->autoDefault());
        EXPECT_EQ(dialog.tTransition->text(), "5");
        EXPECT_TRUE(dialog.chkPlayMusic->isChecked());
        EXPECT_TRUE(dialog.chkUseDesktop->isChecked());
        dialog.vTransition->setValue(12);
        dialog.cmdOk->click();
    }
    const QString store = QString::fromUtf8(
        test::readAll(fresh.path() + QStringLiteral("/Korrin Imaging/registry.reg")));
    QList<qsizetype> at;
    for (const char* key : {"PlayMusic", "UseDesktop", "Transition", "BgColor"})
        at << store.indexOf(QLatin1Char('"') + QLatin1String(key) + QLatin1Char('"'));
    EXPECT_FALSE(at.contains(-1)) << store.toStdString();
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << store.toStdString();
    EXPECT_EQ(settings::fncGetSetting("Transition", ""), "12");
}

TEST_F(ReflectionShow, FuzzRandomStoredTextGivesValuesInRange) {
    QRandomGenerator random(110);
    const QString alphabet = QStringLiteral("0123456789-+.,eE &xX");
    for (int round = 0; round < 10; ++round) {
        for (const char* key : {"Transition", "BgColor", "PlayMusic"}) {
            QString text;
            const int length = int(random.bounded(12));
            for (int i = 0; i < length; ++i)
                text += alphabet.at(int(random.bounded(alphabet.size())));
            settings::subSaveSetting(key, text);
        }
        {
            frmSetting dialog(fncReflectionProfile());
            EXPECT_TRUE(dialog.vTransition->value() >= 1 && dialog.vTransition->value() <= 60);
            dialog.cmdCancel->click();
        }
        frmMain* window = load(0);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->tmrShow.interval() >= 1000 && window->tmrShow.interval() <= 60000);
        window->subEnd();
    }
}
