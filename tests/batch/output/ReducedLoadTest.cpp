// The batch's reduced JPEG road: when the first task row fits the image into a box with
// resampling on, the work box decodes the JPEG at a DCT reduction. Names, sizes and the
// following rows must see what the full decode gives, and the pixels stay within 40 dB.
#include "batch/BatchServices.h"
#include "batch/modCommonPixmoor.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "platform/vb/MsgBox.h"
#include "tests/batch/support/EngineBatchBox.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cmath>

namespace pixmoor {
namespace {

const QString kRealPhoto = QStringLiteral("/usr/share/backgrounds/mate/nature/Storm.jpg");

// A picture with what photographs have: smooth shading, hard edges and fine texture.
QImage sceneImage(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t noise = 12345u + std::uint32_t(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28) - 8;
            const bool disc = (u - 0.4) * (u - 0.4) + (v - 0.5) * (v - 0.5) < 0.04;
            const bool bar = u > 0.7 && u < 0.8;
            const int r = int(128 + 90 * std::sin(6 * u + seed) + grain) + (disc ? 60 : 0);
            const int g = int(110 + 80 * std::cos(5 * v) + grain) - (bar ? 70 : 0);
            const int b = int(100 + 60 * std::sin(9 * (u + v)) + 20 * std::sin(80 * u) + grain);
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

// A JPEG of the picture through turbojpeg: 4:2:0 colour, baseline or progressive, Adobe CMYK
// (the inks of the colour, no black), or one grey component for a grey picture.
QByteArray encodeJpeg(const QImage& picture, bool progressive, bool cmyk) {
    tjhandle handle = tjInitCompress();
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    QImage rgb = grey ? picture : picture.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    int format = grey ? TJPF_GRAY : TJPF_RGB;
    const unsigned char* data = rgb.constBits();
    int pitch = int(rgb.bytesPerLine());
    if (cmyk) {
        pixels.resize(qsizetype(rgb.width()) * rgb.height() * 4);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const uchar* in = rgb.constScanLine(y) + 3 * x;
                char* out = pixels.data() + (qsizetype(y) * rgb.width() + x) * 4;
                out[0] = char(in[0]), out[1] = char(in[1]), out[2] = char(in[2]),
                out[3] = char(255);
            }
        format = TJPF_CMYK;
        data = reinterpret_cast<const unsigned char*>(pixels.constData());
        pitch = rgb.width() * 4;
    }
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
    const int result = tjCompress2(handle, data, rgb.width(), pitch, rgb.height(), format, &jpeg,
                                   &size, grey ? TJSAMP_GRAY : TJSAMP_420, 90, flags);
    QByteArray bytes = result == 0
                           ? QByteArray(reinterpret_cast<const char*>(jpeg), qsizetype(size))
                           : QByteArray();
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

double psnr(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int i = 0; i < x.width(); ++i) {
            const double dr = qRed(p[i]) - qRed(q[i]), dg = qGreen(p[i]) - qGreen(q[i]),
                         db = qBlue(p[i]) - qBlue(q[i]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

class ReducedLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        modFSO::subSetupFS();
        gSaveSingle = {};
        gSaveSingle.iFileFormat = 6;  // PNG: the pixels as the box holds them
        gSaveSingle.OptionDestinationFolder = 1;
        gSaveSingle.DestinationFolderPath = out_.path();
        gSaveSingle.Overwrite = 1;
        gSaveSingle.ProcessEditingList = 1;
        gSaveSingle.OptionNaming = 1;
        gSaveSingle.Prefix = QStringLiteral("[Source resolution]");
        gSaveSingle.Suffix = QStringLiteral("[Resulting resolution]");
        gSaveSingle.Separator1 = gSaveSingle.Separator2 = QStringLiteral("_");
        // The rows one after the other on box_, whose loads the tests read.
        gSaveSingle.iWorkers = 1;
        batchServices().subProcessPages = [](ui::ListView* first, ui::ListView& tasks,
                                             BatchImageBox& box, ui::ListView* second,
                                             std::int32_t mode) {
            modProcessAllTasks::subProcessPages(first, tasks, box, second, std::int16_t(mode));
        };
        modMain::gblnStopProcess = 0;
        tasks_.columnHeaders().Add(0, {}, QStringLiteral("functionID"));
        for (int k = 1; k <= kTaskParameterCount; ++k)
            tasks_.columnHeaders().Add(0, {}, QStringLiteral("p%1").arg(k));
    }
    void TearDown() override { modGlobalErrorHandling::setReportPresenter(previous_); }

    void addTask(const QString& id, const QStringList& parameters) {
        const ui::ListItemPtr row = tasks_.listItems().Add(0, {}, id);
        for (int i = 0; i < parameters.size(); ++i)
            row->setSubItems(i + 1, parameters[i]);
    }
    QString addFile(const QString& name, const QByteArray& jpeg) {
        const QString path = in_.file(name);
        test::writeAll(path, jpeg);
        pages_.listItems().Add(0, {}, QFileInfo(name).completeBaseName())->setTag(path);
        return path;
    }

    // The full-decode road: the whole file into a box, then the task rows.
    QImage fullRoad(const QString& path, bool resample) {
        test::EngineBatchBox box;
        box.setResample(resample);
        box.LoadFromFile(path);
        modProcessAllTasks::subProcessPages(nullptr, tasks_, box, nullptr, -1);
        const QString file =
            scratch_.file(QFileInfo(path).completeBaseName() + QStringLiteral(".png"));
        box.SaveToFile(file);
        return QImage(file);
    }
    bool run() {
        ui::ProgressBar progress;
        ui::PictureBox picture;
        return modCommonPixmoor::fncSaveSinglePage(pages_, tasks_, box_, progress, picture);
    }

    test::ScratchDir in_, out_, scratch_;
    test::ScopedOutputServices services_;
    test::EngineBatchBox box_;
    ui::ListView pages_, tasks_;
    int reports_ = 0;
    vb::ScopedMsgBoxHandler answer_{[](const vb::MsgBoxRequest&) { return int(vb::vbOK); }};
    modGlobalErrorHandling::ReportPresenter previous_ =
        modGlobalErrorHandling::setReportPresenter([this] { ++reports_; });
};

// Resize then sharpen over baseline, progressive, CMYK and grey JPEGs, one too small to be
// reduced, and a real photograph: names from the source's real size, the same output sizes
// and pixels within 40 dB of the full decode.
TEST_F(ReducedLoadTest, FitThenSharpenMatchesTheFullDecode) {
    addTask(QStringLiteral("2"),
            {QStringLiteral("True"), QStringLiteral("150"), QStringLiteral("120")});
    addTask(QStringLiteral("12"), {QStringLiteral("30")});
    struct Case {
        const char* name;
        QByteArray jpeg;
    };
    std::vector<Case> cases = {
        {"baseline.jpg", encodeJpeg(sceneImage(2400, 1600, 1), false, false)},
        {"progressive.jpg", encodeJpeg(sceneImage(1500, 2000, 2), true, false)},
        {"cmyk.jpg", encodeJpeg(sceneImage(1600, 1200, 3), false, true)},
        {"grey.jpg", encodeJpeg(sceneImage(1203, 901, 4).convertToFormat(QImage::Format_Grayscale8),
                                false, false)},
        {"small.jpg", encodeJpeg(sceneImage(280, 200, 5), false, false)},
    };
    if (QFileInfo::exists(kRealPhoto))
        cases.push_back({"real.jpg", test::readAll(kRealPhoto)});
    for (const Case& c : cases)
        ASSERT_FALSE(c.jpeg.isEmpty()) << c.name;
    QStringList paths;
    for (const Case& c : cases)
        paths << addFile(QString::fromLatin1(c.name), c.jpeg);
    box_.setResample(true);
    ASSERT_TRUE(run());
    EXPECT_EQ(reports_, 0);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QImage source(path);
        const QImage full = fullRoad(path, true);
        ASSERT_FALSE(full.isNull());
        const QString name = QStringLiteral("%1x%2_%3_%4x%5.png")
                                 .arg(source.width())
                                 .arg(source.height())
                                 .arg(QFileInfo(path).completeBaseName())
                                 .arg(full.width())
                                 .arg(full.height());
        const QImage ours(out_.file(name));
        ASSERT_FALSE(ours.isNull())
            << name.toStdString() << " missing among "
            << QDir(out_.path()).entryList(QDir::Files).join(' ').toStdString();
        EXPECT_EQ(ours.size(), full.size());
        EXPECT_GE(psnr(ours, full), 40.0);
    }
    EXPECT_TRUE(box_.calls.contains(QStringLiteral("LoadFromFileForFit baseline.jpg 150 120")));
}

// With Resample off, a colour picture's fit filters too: small results by the forced filter,
// larger ones by the smooth stretch. Both take the reduced road and filter as the full image's
// fit would: the same names and sizes, pixels within 40 dB.
TEST_F(ReducedLoadTest, FitsWithoutResampleMatchTheFullDecode) {
    const struct {
        int box;
        QSize fitted;
        int decodedWidth;
    } rows[] = {
        {100, {100, 67}, 300},    // forced filter
        {500, {500, 333}, 1200},  // stretch
    };
    gSaveSingle.OptionNaming = 0;
    const QString path =
        addFile(QStringLiteral("wide.jpg"), encodeJpeg(sceneImage(2400, 1600, 8), false, false));
    box_.setResample(false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box);
        tasks_.listItems().Clear();
        addTask(QStringLiteral("2"), {QStringLiteral("True"), QString::number(row.box),
                                      QString::number(row.box)});
        ASSERT_TRUE(run());
        EXPECT_EQ(reports_, 0);
        const QImage full = fullRoad(path, false);
        const QImage ours(out_.file(QStringLiteral("wide.png")));
        ASSERT_EQ(full.size(), row.fitted);
        EXPECT_EQ(ours.size(), full.size());
        EXPECT_GE(psnr(ours, full), 40.0);
        test::EngineBatchBox box;
        box.LoadFromFileForFit(path, row.box, row.box);
        EXPECT_EQ(box.ImageWidth(), row.decodedWidth);
    }
}

// The box decodes reduced only as far as twice the fitted size is still covered and the fit
// keeps its size, and only for a fit that filters: with Resample on, a colour picture (stretched
// smoothly), or a result small enough to be filtered anyway. It reports the file's size either
// way.
TEST_F(ReducedLoadTest, TheDecodeReductionCoversTwiceTheFit) {
    const struct {
        int width, height, boxWidth, boxHeight;
        bool resample;
        int decodedWidth;
    } rows[] = {
        {2048, 1536, 64, 64, true, 256},      // 1/8
        {2048, 1536, 180, 180, true, 512},    // 1/4: 1/8 is 192 high, the fit 135
        {2048, 1536, 200, 200, true, 512},    // 1/4 covers 400 x 300
        {2048, 1536, 400, 400, true, 1024},   // 1/2 covers 800 x 600
        {2048, 1536, 800, 800, true, 2048},   // full: 1/2 is 768 high
        {300, 200, 400, 400, true, 300},      // no fit at all: the image fits already
        {1203, 901, 100, 100, true, 301},     // sides that are no multiple of 8
        {2048, 1536, 64, 64, false, 256},     // 48 high: filtered without Resample
        {2048, 1536, 180, 180, false, 512},   // 135 high: stretched smoothly
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " into "
                                        << row.boxWidth << " resample " << row.resample);
        const QString path = in_.file(QStringLiteral("fit.jpg"));
        test::writeAll(path, encodeJpeg(sceneImage(row.width, row.height, 0), false, false));
        test::EngineBatchBox box;
        box.setResample(row.resample);
        EXPECT_EQ(box.LoadFromFileForFit(path, row.boxWidth, row.boxHeight),
                  QSize(row.width, row.height));
        EXPECT_EQ(box.ImageWidth(), row.decodedWidth);
    }
}

// A fit by nearest pixel (a grey picture, Resample off and a result too large to be filtered
// anyway), or a first row that is not a fit: the box reads the whole file and the output is the
// full road's, byte for byte.
TEST_F(ReducedLoadTest, OtherBasketsTakeTheFullDecode) {
    const QString path = addFile(
        QStringLiteral("photo.jpg"),
        encodeJpeg(sceneImage(1600, 1200, 7).convertToFormat(QImage::Format_Grayscale8), false,
                   false));
    const QString fullLoad = QStringLiteral("LoadFromFile photo.jpg");
    const struct {
        bool resample;
        QString id;
        QStringList parameters;
        QString load;
    } rows[] = {
        {false,
         QStringLiteral("2"),
         {QStringLiteral("True"), QStringLiteral("160"), QStringLiteral("160")},
         QStringLiteral("LoadFromFileForFit photo.jpg 160 160")},
        {true, QStringLiteral("2"), {QStringLiteral("False"), QStringLiteral("10")}, fullLoad},
        {true, QStringLiteral("12"), {QStringLiteral("30")}, fullLoad},
        {true,
         QStringLiteral("2"),
         {QStringLiteral("True"), QStringLiteral("abc"), QStringLiteral("160")},
         fullLoad},
    };
    gSaveSingle.OptionNaming = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id.toStdString() + " " + row.parameters.join(',').toStdString());
        tasks_.listItems().Clear();
        addTask(row.id, row.parameters);
        box_.calls.clear();
        box_.setResample(row.resample);
        ASSERT_TRUE(run());
        EXPECT_EQ(box_.calls.filter(QStringLiteral("LoadFromFile")), QStringList{row.load});
        // The pixels, whichever PNG depth each writer chose for the grey picture.
        const QImage full = fullRoad(path, row.resample).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(full.isNull());
        EXPECT_EQ(QImage(out_.file(QStringLiteral("photo.png"))).convertToFormat(QImage::Format_RGB32),
                  full);
    }
}

}  // namespace
}  // namespace pixmoor
