// The page writer of frmASCIIWeb: the picture sampled on a grid of TxtX columns by TxtY lines,
// one coloured character per sample, neighbouring characters of one colour sharing one font
// element.
#include "generators/frmASCIIWeb.h"

#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "platform/app/AppInfo.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>

#include <algorithm>
#include <random>
#include <vector>

namespace pixmoor {

namespace {

const QString kAsciiCrLf = QStringLiteral("\r\n");

// The style-block texts of the size choices 4 to 9 and the line-height choices 1 to 5.
const char* const kAsciiCssFontSizes[] = {" font-size: 60%; ", " font-size: 50%; ",
                                          " font-size: 40%; ", " font-size: 30%; ",
                                          " font-size: 20%; ", " font-size: 10%; "};
const char* const kAsciiCssLineHeights[] = {" line-height:1px; ", " line-height:1pt; ",
                                            " line-height:10%; ", " line-height:20%; ",
                                            " line-height:30%; "};

// Gives an empty text for an index outside the table, so the header can subtract its offset
// without checking first: size choice 2 gives index -2 and no text, size choice 6 gives index 2
// and font-size 40%.
template <std::size_t N>
QString asciiTableText(const char* const (&table)[N], int index) {
    return index >= 0 && index < int(N) ? QLatin1String(table[index]) : QString();
}

frmASCIIWeb::RandomSource& asciiRandomSource() {
    static frmASCIIWeb::RandomSource source;
    return source;
}

// The program's generator: seeded once, numbers of 24 bits in [0, 1).
double asciiDefaultRandom() {
    static std::mt19937 engine{std::random_device{}()};
    // Dropping the low 8 of 32 bits leaves 0 to 16,777,215; divided by 2^24 the result stays below
    // 1, at most about 0.99999994.
    return double(engine() >> 8) / 16777216.0;
}

double asciiRandom() {
    const frmASCIIWeb::RandomSource& source = asciiRandomSource();
    return source ? source() : asciiDefaultRandom();
}

std::int64_t asciiNearest(double value) {
    return std::int64_t(vb::roundHalfEven(value));
}

// One character as page text: "&", "<", ">" (and in attribute values the quotes) as entities,
// characters outside ASCII as numeric references, so the page needs no character set.
void asciiAppendEscaped(QString& out, char32_t c, bool attribute) {
    switch (c) {
        case U'&':
            out += QLatin1String("&amp;");
            return;
        case U'<':
            out += QLatin1String("&lt;");
            return;
        case U'>':
            out += QLatin1String("&gt;");
            return;
        case U'\'':
            if (attribute) {
                out += QLatin1String("&#39;");
                return;
            }
            break;
        case U'"':
            if (attribute) {
                out += QLatin1String("&quot;");
                return;
            }
            break;
        default:
            break;
    }
    if (c < 0x80)
        out += QChar(char16_t(c));
    else
        out += QStringLiteral("&#%1;").arg(std::uint32_t(c));
}

QString asciiEscaped(const QString& text, bool attribute) {
    QString out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF becomes one reference instead of
    // two halves.
    for (const char32_t c : text.toUcs4())
        asciiAppendEscaped(out, c, attribute);
    return out;
}

// The pixel colour 0x00BBGGRR of an RGB32 image, or -1 outside it (as a device context
// answers for a point outside its bitmap).
std::int32_t asciiPixel(const QImage& image, std::int64_t x, std::int64_t y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return -1;
    // Reading the scan line as QRgb needs 32 bits per pixel; subGenerate converts the picture to
    // RGB32 before it samples.
    const QRgb rgb = reinterpret_cast<const QRgb*>(image.constScanLine(int(y)))[x];
    // QRgb keeps red above blue, the result keeps red in the low byte: red 255, green 128, blue 0
    // gives 0x000080FF.
    return std::int32_t(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16);
}

void asciiWrite(QSaveFile& file, const QString& text) {
    // Caption, font name and custom text arrive here already escaped to ASCII, so Latin-1 loses
    // none of their characters.
    const QByteArray bytes = text.toLatin1();
    if (file.write(bytes) != bytes.size())
        throw vb::Err(vb::vbErrDeviceIO, file.errorString());
}

}  // namespace

// The options of one page, as the writer takes them when it starts.
struct frmASCIIWeb::PageOptions {
    std::int16_t charMode = 0;
    // 0 to 3 become a font element of size 1 to 4; 4 to 9 pick a percentage in the style block.
    std::int16_t sizeChoice = 0;
    std::int16_t lineHeightChoice = 0;
    bool italic = false;
    bool bold = false;
    std::vector<char32_t> repeat;  // the custom text without line breaks and blanks
    bool red = false;
    bool green = false;
    bool blue = false;
    int channels = 0;
    std::int16_t colourStyle = 0;
};

std::int32_t frmASCIIWeb::fncGridNumber(const QLineEdit* field) {
    // CDbl reports a text it cannot read by throwing vb::Err, which becomes 0 here. The clamp
    // turns 40000 into 32767 and -5 into 0, and a 0 makes the loops of subGenerate run no times.
    try {
        const QString text = field->text().trimmed();
        return text.isEmpty()
                   ? 0
                   : std::int32_t(std::clamp(vb::roundHalfEven(vb::CDbl(text)), 0.0, 32767.0));
    } catch (const vb::Err&) {
        return 0;
    }
}

frmASCIIWeb::RandomSource frmASCIIWeb::setRandomSource(RandomSource source) {
    std::swap(source, asciiRandomSource());
    return source;
}

void frmASCIIWeb::GetRgb(std::int32_t colour, std::int16_t& red, std::int16_t& green,
                         std::int16_t& blue) {
    red = std::int16_t(colour & 255);
    green = std::int16_t((colour >> 8) & 255);  // floor(colour / 256), also below 0
    blue = std::int16_t((colour >> 16) & 255);
}

QString frmASCIIWeb::DectoWebCol(std::int32_t colour) {
    // The padded digits stand as BBGGRR, so the pairs are put back in reverse order: 0x000080FF
    // gives "0080FF" and then "FF8000". A -1 gives eight F digits and still ends as FFFFFF, so in
    // the original colours a cell outside the picture comes out white.
    const QString hex =
        QString::number(std::uint32_t(colour), 16).toUpper().rightJustified(6, u'0');
    return hex.right(2) + hex.mid(2, 2) + hex.left(2);
}

// Mixes two sources: character mode, sizes and font style come from gASCIIhtml, while custom text,
// channels and colour style are read from the controls. The record therefore has to be current
// before a page starts. The method also changes state, as it can fill in an empty custom text in
// the record and tick the red box.
frmASCIIWeb::PageOptions frmASCIIWeb::fncPageOptions() {
    const tASCIIhtml& s = gASCIIhtml;
    PageOptions o;
    o.charMode = s.icharMode;
    o.sizeChoice = s.iFontSize;
    o.lineHeightChoice = s.iLineHeight;
    o.italic = s.bFontItalic == 1;
    o.bold = s.bFontBold == 1;
    QString custom = TxtRepeat->toPlainText();
    if (o.charMode == acmCustomText && gASCIIhtml.strCustomText.isEmpty()) {
        gASCIIhtml.strCustomText = QString::fromUtf8(app::kTitle);
        custom = gASCIIhtml.strCustomText;
    }
    // With no channel ticked the average in subGenerate would divide by zero, so red is switched
    // on, visibly in the dialog.
    if (!ChkRed->isChecked() && !ChkGreen->isChecked() && !ChkBlue->isChecked())
        ChkRed->setChecked(true);
    o.red = ChkRed->isChecked();
    o.green = ChkGreen->isChecked();
    o.blue = ChkBlue->isChecked();
    o.channels = int(o.red) + int(o.green) + int(o.blue);
    for (std::int16_t i = 0; i < std::int16_t(OptColour.size()); ++i) {
        if (OptColour[i]->isChecked()) {
            o.colourStyle = i;
            break;
        }
    }
    // The text to repeat: without line breaks and blanks. Nothing left (a text of blanks and
    // line breaks only): the application title without blanks, or "X".
    const auto strip = [](QString text) {
        return text.remove(kAsciiCrLf).remove(u'\n').remove(u'\r').remove(u' ');
    };
    QString repeat = strip(custom);
    if (repeat.isEmpty())
        repeat = strip(QString::fromUtf8(app::kTitle));
    // The text must not end up empty, since subGenerate takes n % length as its index.
    if (repeat.isEmpty())
        repeat = QStringLiteral("X");
    // Stored by code point, so an index lands on a whole character and not inside a surrogate
    // pair.
    for (const char32_t c : repeat.toUcs4())
        o.repeat.push_back(c);
    return o;
}

QString frmASCIIWeb::fncPageHeader(const PageOptions& o, const QString& caption) const {
    QStringList lines = {"<html><head>", "<meta name='Generator' content='Tarvik ASCII Art'>",
                         "<title>" + asciiEscaped(caption, false) + "</title>", "</head>"};
    // One block serves both settings, and the part not chosen comes back empty from
    // asciiTableText: size choice 5 with line height 0 gives just font-size 50%.
    if (o.sizeChoice > 3 || o.lineHeightChoice > 0)
        lines << "<style type='text/css'>"
              << "<!--"
              << "  pre {" + asciiTableText(kAsciiCssFontSizes, o.sizeChoice - 4) +
                     asciiTableText(kAsciiCssLineHeights, o.lineHeightChoice - 1) + "}"
              << " -->"
              << "</style>";
    lines << "<body bgcolor='" + DectoWebCol(cmdBgColor->BackColor()) + "'>"
          << "<div align='" + htmlAlignment->currentText() + "'>"
          << "<pre>";
    const QString font = cboFonts->currentText();
    if (font != "Default")
        lines << "<font face='" + asciiEscaped(font, true) + "'>";
    if (o.sizeChoice <= 3)
        lines << "<font size='" + QString::number(o.sizeChoice + 1) + "'>";
    lines << QString(o.italic ? "<em>" : "") + (o.bold ? "<strong>" : "");
    return lines.join(kAsciiCrLf) + kAsciiCrLf;
}

bool frmASCIIWeb::subGenerate(const QString& outputPath, const QString& caption) {
    std::int32_t line = 0;
    // QSaveFile writes to a temporary file and replaces the target at commit, so until then an
    // existing page is untouched.
    QSaveFile file(outputPath);
    try {
        line = 10;
        const PageOptions o = fncPageOptions();
        line = 20;
        // Asked before the buttons change, so the early return has nothing to undo. In mode 1 this
        // method puts no question.
        if (bSaveMode == 0 && modFileSystem::fncFileExists(outputPath) &&
            vb::MsgBox("File exists: " + outputPath + kAsciiCrLf + "Overwrite?",
                       vb::vbYesNo | vb::vbInformation, "Overwrite file.") == vb::vbNo)
            return false;
        cmdGenerate->setEnabled(false);
        cmdStop->setEnabled(true);
        // Clears a stop request left from an earlier page, which would otherwise end this one
        // before its first line.
        intStopRequest_ = 0;

        line = 30;
        modGlobalErrorHandling::gstrTrappingString = "Writing the ASCII art page " + outputPath;
        // Unbuffered: each line is one write, and a failed write (a full disk) is seen at once.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw vb::Err(vb::vbErrPathFileAccess, file.errorString());
        asciiWrite(file, fncPageHeader(o, caption) + kAsciiCrLf);
        pb->setValue(0);
        pb->show();

        line = 40;
        const gdi::PicturePtr& picture = PicLoad->Picture();
        // Without a picture the image is null, and asciiPixel then answers -1 for every cell.
        const QImage image =
            picture ? picture->image().convertToFormat(QImage::Format_RGB32) : QImage();
        const double w = image.width();
        const double h = image.height();
        const std::int32_t m = fncGridNumber(TxtY);
        const std::int64_t length = std::int64_t(o.repeat.size());
        std::int64_t n = 0;
        QString buffer;
        for (std::int32_t j = 1; j <= m && intStopRequest_ == 0; ++j) {
            // TxtX is read again for each line, TxtY just once before the loop, so a width changed
            // while DoEvents runs applies from the next line.
            const std::int32_t columns = fncGridNumber(TxtX);
            const std::int64_t y = asciiNearest((h - 1) / m * j);
            QString previous;
            QString run;
            for (std::int32_t k = 1; k <= columns && intStopRequest_ == 0; ++k) {
                // Counts on across lines, so the custom text continues on the next line instead of
                // starting anew.
                ++n;
                std::int32_t colour = asciiPixel(image, asciiNearest((w - 1) / columns * k), y);
                if (o.colourStyle != acsOriginalColours) {
                    std::int16_t r, g, b;
                    GetRgb(colour, r, g, b);
                    const auto v = std::int32_t(
                        asciiNearest(double(o.red * r + o.green * g + o.blue * b) / o.channels));
                    // Moves the average into the bytes of 0x00BBGGRR: 1 is red, 256 green, 65536
                    // blue, and 65793 (0x010101) all three. Red 200 and green 100 with blue off
                    // average to 150, which greyscale turns into 0x969696. The leading 0 is a
                    // filler, because the branch skips the original colours.
                    static constexpr std::int32_t kStyleFactor[] = {0, 1, 256, 65536, 65793};
                    colour = v * kStyleFactor[o.colourStyle];
                }
                const QString text = DectoWebCol(colour);
                QString character;
                switch (o.charMode) {
                    case acmCustomText:
                        asciiAppendEscaped(character, o.repeat[std::size_t(n % length)], false);
                        break;
                    case acmRandomLettersAll:
                        character = QChar(char16_t(asciiNearest(asciiRandom() * 57 + 65)));
                        break;
                    case acmRandomLettersLower:
                        // Factor 25 and rounding give the codes 97 to 122, a to z; the two end
                        // letters come up half as often as the others.
                        character = QChar(char16_t(asciiNearest(asciiRandom() * 25 + 97)));
                        break;
                    case acmRandomLettersUpper:
                        character = QChar(char16_t(asciiNearest(asciiRandom() * 25 + 65)));
                        break;
                    case acmRandomNumbers:
                        character = QString::number(asciiNearest(asciiRandom() * 9));
                        break;
                    case acmBinaryNumbers:
                        character = QString::number(asciiNearest(asciiRandom()));
                        break;
                    case acmHexNumbers:
                        character = QString::number(asciiNearest(float(asciiRandom()) * 15.0f), 16)
                                        .toUpper();
                        break;
                    default:
                        break;
                }
                // A colour change closes the run: cells coloured A, A, B give one element with two
                // characters and a second with one. previous is empty at the start of a line, so
                // the first cell just opens a run, and the last run is written after the loop.
                if (!previous.isEmpty() && previous != text) {
                    buffer += "<font color=" + previous + ">" + run + "</font>";
                    run = character;
                } else {
                    run += character;
                }
                previous = text;
            }
            buffer += "<font color=" + previous + ">" + run + "</font>";
            asciiWrite(file, buffer + kAsciiCrLf);
            buffer.clear();
            pb->setValue((100 / m) * j);
            // Lets waiting events run, so that a click on Stop can reach intStopRequest_. This
            // happens between lines, so a stopped page ends after a whole line, still gets its
            // closing text below and is committed.
            vb::DoEvents();
        }

        line = 50;
        asciiWrite(file, kAsciiCrLf + kAsciiCrLf + (o.italic ? "</em>" : "") +
                             (o.bold ? "</strong>" : "") + "</font></pre></div>" + "</body>" +
                             "</html>" + kAsciiCrLf);
        if (!file.commit())
            throw vb::Err(vb::vbErrDeviceIO, file.errorString());
        subPageDone();
        return true;
    } catch (...) {
        // Nothing of a page cut short by an error stays; a file it was to replace is kept.
        file.cancelWriting();
        // The controls are put back before the error is reported, and the report is made inside
        // the catch block, where the exception is still current.
        subPageDone();
        modGlobalErrorHandling::subHandleCurrentException(line, "subGenerate");
        return false;
    }
}

void frmASCIIWeb::subPageDone() {
    pb->hide();
    cmdGenerate->setEnabled(true);
    cmdStop->setEnabled(false);
}

}  // namespace pixmoor
