// The optimized save dialog: the format table, the options of each format, encoding through
// the temporary file, Save and the settings record.
#include "tools/frmSaveAdvanced.h"

#include "batch/BatchServices.h"
#include "batch/ImageBoxAdapter.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/dialogs/NumberField.h"
#include "core/dialogs/modCommonDialogAPI.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modButtonPicture.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/ResumeNext.h"
#include "tools/ToolErrors.h"
#include "tools/ToolImageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

namespace pixmoor {
namespace {

using imagebox::ImageBox;

// Where a format keeps its colour depth row.
enum class DepthKey { None, Depth, Gif, Jpg, Png, Tiff };
// Which option panel a format shows.
enum class OptionPanel { None, Gif, Jpg, Png, Tiff };
// How a depth row becomes the image box's colour format.
enum class DepthMapping { Row, RowPlusOne, GreyOrTrue, PaletteOrTrue, Fixed };

// Bits 0 to 6 set, one for each of the seven kColorDepths entries.
constexpr std::uint8_t kAllDepths = 0x7F;
// The list row is stored in Tiff.iCompression and cast straight to TxCompression, so the order
// here has to follow that enum. The range checks elsewhere use a literal 3 for the number of
// entries; adding one means changing them too.
const QStringList kTiffCompressions = {"None", "Packbits", "CCITT Group 4 Fax"};

// Gives the stored list row, not a kColorDepths index: for JPG, row 1 is "256 Grayscale" because
// its list holds two entries. DepthKey::None gives -1, which no list row matches.
std::int32_t advancedStoredDepth(DepthKey key) {
    switch (key) {
        case DepthKey::Depth:
            return gSaveAdvanced.iDepth;
        case DepthKey::Gif:
            return gSaveAdvanced.GIFF.iColorDepth;
        case DepthKey::Jpg:
            return gSaveAdvanced.JPG.iColorDepth;
        case DepthKey::Png:
            return gSaveAdvanced.PNG.iColorDepth;
        case DepthKey::Tiff:
            return gSaveAdvanced.Tiff.iColorDepth;
        default:
            return -1;
    }
}

// The default case puts the row into the shared iDepth, so a depth picked for PCX or PDF is also
// the one BMP restores the next time it is selected.
void advancedStoreDepth(DepthKey key, int row) {
    switch (key) {
        case DepthKey::Gif:
            gSaveAdvanced.GIFF.iColorDepth = row;
            break;
        case DepthKey::Jpg:
            gSaveAdvanced.JPG.iColorDepth = row;
            break;
        case DepthKey::Png:
            gSaveAdvanced.PNG.iColorDepth = row;
            break;
        case DepthKey::Tiff:
            gSaveAdvanced.Tiff.iColorDepth = std::int16_t(row);
            break;
        default:
            gSaveAdvanced.iDepth = std::int16_t(row);
            break;
    }
}

// The RGB value of a colour button's colour (a system colour resolved).
com::OleColor advancedRgb(const ui::CommandButton* button) {
    // The button may hold a system colour index rather than an RGB value. Going through QColor
    // turns it into the plain RGB number that Set_BGColor is given.
    return com::OleColor{
        std::uint32_t(ui::oleColorFromQColor(ui::translateOleColor(button->BackColor())))};
}

}  // namespace

// One row of the format list: what selecting the format shows, restores and sets.
struct frmSaveAdvanced::FormatRow {
    // Lower case, because fncFormatRow compares it exactly with the lower-cased text of the format
    // list.
    const char* name;
    std::uint8_t depths;  // bit i: colour depth entry i is listed; 0: the list is hidden
    OptionPanel panel;
    // Needed because a shortened depth list shifts its rows away from the image box's colour
    // format numbers.
    DepthMapping mapping;
    std::int32_t fixedFormat;  // with DepthMapping::Fixed
    DepthKey restored;         // the depth row restored on selection (None: no row selected)
    // Differs from `restored` for PCX and PDF: their choice is stored in the shared depth, yet
    // selecting them again starts with no row chosen.
    DepthKey stored;           // where a chosen depth row is stored
    const char* filter;        // of the Save dialog
};

// The row number is cast to TxGraphicsFormat when the size is computed, so reordering the names
// would measure the wrong format. Each name in lower case must also have a row in kFormatRows.
const std::array<const char*, 9> frmSaveAdvanced::kFormats = {"BMP",  "GIF", "JPG", "PCX", "PNG",
                                                              "WBMP", "PSD", "TIF", "PDF"};
// The position of an entry is its bit in FormatRow::depths and, under DepthMapping::Row, the image
// box's colour format as well.
const std::array<const char*, 7> frmSaveAdvanced::kColorDepths = {
    "24 bit (true color)", "256 Colors", "256 Grayscale", "16 Colors",
    "16 Grayscale",        "Monochrome", "Monochrome B/W"};

// The flags decide the mapping. GIF drops bit 0, so its row 0 is "256 Colors" and needs plus one.
// JPG's 0x05 lists entries 0 and 2, so its row 1 has to become 2. PNG's 0x03 lists entries 0 and
// 1. WBMP has no list and is fixed at 6, the number BMP gets from its last entry.
const std::array<frmSaveAdvanced::FormatRow, 9> frmSaveAdvanced::kFormatRows = {{
    {"bmp", kAllDepths, OptionPanel::None, DepthMapping::Row, 0, DepthKey::Depth, DepthKey::Depth,
     "Windows Bitmap (*.bmp)|*.bmp"},
    {"gif", kAllDepths & ~1, OptionPanel::Gif, DepthMapping::RowPlusOne, 0, DepthKey::Gif,
     DepthKey::Gif, "CompuServe GIF (*.gif)|*.gif"},
    {"jpg", 0x05, OptionPanel::Jpg, DepthMapping::GreyOrTrue, 0, DepthKey::Jpg, DepthKey::Jpg,
     "JPEG group (*.jpg)|*.jpg"},
    {"pcx", kAllDepths, OptionPanel::None, DepthMapping::Row, 0, DepthKey::None, DepthKey::Depth,
     "ZSoft Paint (*.pcx)|*.pcx"},
    {"png", 0x03, OptionPanel::Png, DepthMapping::PaletteOrTrue, 0, DepthKey::Png, DepthKey::Png,
     "PNG Network (*.png)|*.png"},
    {"wbmp", 0, OptionPanel::None, DepthMapping::Fixed, 6, DepthKey::None, DepthKey::Depth,
     "Wireless Bitmap (*.wbmp)|*.wbmp"},
    {"psd", 0, OptionPanel::None, DepthMapping::Fixed, 0, DepthKey::None, DepthKey::Depth,
     "Photoshop (*.psd)|*.psd"},
    {"tif", kAllDepths, OptionPanel::Tiff, DepthMapping::Row, 0, DepthKey::Tiff, DepthKey::Tiff,
     "Tag Image format (*.tif)|*.tif"},
    {"pdf", kAllDepths, OptionPanel::None, DepthMapping::Row, 0, DepthKey::None, DepthKey::Depth,
     "Portable Document (*.pdf)|*.pdf"},
}};

QString frmSaveAdvanced::fncFormatName() const {
    return cboFormat->currentText().toLower();
}

// The name is the same for every encoding of a format, so a new result takes the place of the last
// one, and the extension tells the formats apart.
QString frmSaveAdvanced::fncTempFile(const QString& format) {
    QString folder = modFileSystem::fncGetTempPath();
    modFileSystem::fncAddBackslash(folder);
    return folder + "temp." + format;
}

QString frmSaveAdvanced::fncOutputFileName(const QString& chosen, const QString& format) {
    static const QHash<QString, QStringList> kSameFormat = {
        {QStringLiteral("jpg"), {QStringLiteral("jpeg"), QStringLiteral("jpe")}},
        {QStringLiteral("tif"), {QStringLiteral("tiff")}},
        {QStringLiteral("wbmp"), {QStringLiteral("wbm")}}};
    // Only the part after the last dot counts. For jpg, "a.JPEG" is returned unchanged, while
    // "my.photo" has the suffix "photo" and becomes "my.photo.jpg".
    const QString typed = QFileInfo(chosen).suffix().toLower();
    if (typed == format || kSameFormat.value(format).contains(typed))
        return chosen;
    // Appends rather than replaces: "a.png" saved as jpg becomes "a.png.jpg", so nothing of the
    // typed name is lost.
    return chosen + u'.' + format;
}

// The match is case-sensitive and expects a lower-case name. An unknown or empty name gives
// nullptr, on which the callers stop.
const frmSaveAdvanced::FormatRow* frmSaveAdvanced::fncFormatRow(const QString& format) const {
    for (const FormatRow& row : kFormatRows)
        if (format == QLatin1String(row.name))
            return &row;
    return nullptr;
}

// Undoes the row shift of the shortened lists. GIF row 0 gives 1, JPG row 1 gives 2 and PNG row 1
// gives 1; a Fixed format ignores the row, since its list is hidden.
std::int32_t frmSaveAdvanced::fncColorFormat(const FormatRow& row, int depthRow) const {
    switch (row.mapping) {
        case DepthMapping::RowPlusOne:
            return depthRow + 1;
        case DepthMapping::GreyOrTrue:
            return depthRow == 0 ? 0 : 2;
        case DepthMapping::PaletteOrTrue:
            return depthRow == 0 ? 0 : 1;
        case DepthMapping::Fixed:
            return row.fixedFormat;
        default:
            return depthRow;
    }
}

void frmSaveAdvanced::subFillColorDepths(std::uint8_t flags) {
    // Clearing the list and adding the first entry both change the current index. Blocking the
    // signals keeps these changes from being taken for a user's choice.
    const QSignalBlocker quiet(cboColorFormat);
    cboColorFormat->clear();
    for (std::size_t i = 0; i < kColorDepths.size(); ++i)
        if (flags & (1u << i))
            cboColorFormat->addItem(kColorDepths[i]);
}

// Sets blnLoading_ back to false at its end rather than to its earlier value, so a caller that
// needs the flag must raise it again afterwards.
void frmSaveAdvanced::subLoadPanels() {
    blnLoading_ = true;
    const auto& s = gSaveAdvanced;
    cboTIFFCompression->clear();
    cboTIFFCompression->addItems(kTiffCompressions);
    cboTIFFCompression->setCurrentIndex(
        s.Tiff.iCompression >= 0 && s.Tiff.iCompression < 3 ? s.Tiff.iCompression : 0);
    chkGIFTransparent->setChecked(s.GIFF.blnTransparent != 0);
    cmdGIFTransparentColor->setBackColor(s.GIFF.lngTransparentColor);
    // Option 1 is LZW, which subSetFormatOptions passes to Set_UseLZW. A stored value other than 1
    // selects option 0.
    optGIFCompression[s.GIFF.bCompression == 1 ? 1 : 0]->setChecked(true);
    chkPNGTransparent->setChecked(s.PNG.bTransparent != 0);
    cmdPNGtransprentColor->setBackColor(s.PNG.lngTransparentColor);
    // Brings a stored quality into 1 to 100, so 0 becomes 1 and 250 becomes 100.
    jpgQualityField_->setValue(std::clamp<int>(s.JPG.iJPGQuality, 1, 100));
    optJPGEncoding[s.JPG.bEncoding == 1 ? 1 : 0]->setChecked(true);
    blnLoading_ = false;
}

// The order matters: the format list and panels are filled first, then both views get the image,
// and the closing cboFormat_Click encodes it with those values.
void frmSaveAdvanced::subLoadSettings() {
    modButtonPicture::subSetButtonPicture(cmdZoom, picZoom);
    resize(ui::twipsToPixels(gSaveAdvanced.iWidth), ui::twipsToPixels(gSaveAdvanced.iHeight));
    blnLoading_ = true;
    cboFormat->clear();
    for (const char* format : kFormats)
        cboFormat->addItem(format);
    // Row 2, JPG, stands in for a stored format outside the nine rows.
    cboFormat->setCurrentIndex(
        gSaveAdvanced.iFormat >= 0 && gSaveAdvanced.iFormat < 9 ? gSaveAdvanced.iFormat : 2);
    blnLoading_ = false;
    // Every panel holds the stored choices from the start, so storing them back never puts
    // untouched control states over them.
    subLoadPanels();
    // Both views take the preview's image with its metadata, which the saved file carries.
    vb::ResumeNext([&] {
        const MainWindowBaskets& main = frmMainBaskets();
        auto* preview = dynamic_cast<ImageBoxAdapter*>(main.ibMain);
        // Leaves just this block. Without a loaded preview the views stay as they are and the rest
        // of the form is still set up.
        if (!preview || !preview->ImageLoaded())
            return;
        ibOriginal->call(&ImageBox::AssignImage, preview->box());
        ibOptimized->call(&ImageBox::AssignImage, preview->box());
    });
    mnuPreview_Click(gSaveAdvanced.bView == 1 ? 1 : 0);
    // Called directly because filling the format list ran under blnLoading_. This fills the depth
    // list, shows the right panel and makes the first encoding, which copies from ibOriginal and
    // so has to follow the assignment above.
    cboFormat_Click();
}

// Colour depths are absent here because cboColorFormat_Click stores them as soon as they are
// chosen. The window size goes back to twips, the unit subLoadSettings converts from.
void frmSaveAdvanced::subSaveSettings() {
    auto& s = gSaveAdvanced;
    s.iHeight = std::int32_t(ui::pixelsToTwips(height()));
    s.iWidth = std::int32_t(ui::pixelsToTwips(width()));
    s.GIFF.blnTransparent = chkGIFTransparent->isChecked() ? 1 : 0;
    s.GIFF.lngTransparentColor = cmdGIFTransparentColor->BackColor();
    s.GIFF.bCompression = optGIFCompression[0]->isChecked() ? 0 : 1;
    s.JPG.iJPGQuality = std::int16_t(sldJPGQuality->value());
    s.JPG.bEncoding = optJPGEncoding[0]->isChecked() ? 0 : 1;
    s.PNG.bTransparent = chkPNGTransparent->isChecked() ? 1 : 0;
    s.PNG.lngTransparentColor = cmdPNGtransprentColor->BackColor();
    s.Tiff.iCompression = std::int16_t(cboTIFFCompression->currentIndex());
}

// Shows the option panel of the selected format and refills it from gSaveAdvanced, not from what
// the controls last held. An unknown name leaves all four panels hidden and encodes nothing.
void frmSaveAdvanced::cboFormat_Click() {
    for (QFrame* panel : {picFrameJPG, picFrameGIF, picFramePNG, picFrameTiff})
        panel->hide();
    picColorDepth->show();
    const QString format = fncFormatName();
    const FormatRow* row = fncFormatRow(format);
    if (!row)
        return;
    blnLoading_ = true;
    if (row->depths == 0) {
        picColorDepth->hide();
    } else {
        subFillColorDepths(row->depths);
        // The blocker inside subFillColorDepths has ended by now, so selecting the row needs its
        // own; otherwise the restored row would arrive as a new choice.
        const QSignalBlocker quiet(cboColorFormat);
        const int stored = advancedStoredDepth(row->restored);
        // PCX and PDF start with no row selected. For the others a stored row beyond the list
        // falls back to 0: a stored 5 for PNG, which lists two entries, selects "24 bit (true
        // color)".
        if (row->restored == DepthKey::None)
            cboColorFormat->setCurrentIndex(-1);
        else
            cboColorFormat->setCurrentIndex(stored >= 0 && stored < cboColorFormat->count() ? stored
                                                                                            : 0);
    }
    const auto& s = gSaveAdvanced;
    switch (row->panel) {
        case OptionPanel::Gif:
            chkGIFTransparent->setChecked(s.GIFF.blnTransparent != 0);
            cmdGIFTransparentColor->setBackColor(s.GIFF.lngTransparentColor);
            optGIFCompression[s.GIFF.bCompression == 1 ? 1 : 0]->setChecked(true);
            picFrameGIF->show();
            break;
        case OptionPanel::Jpg:
            jpgQualityField_->setValue(std::clamp<int>(s.JPG.iJPGQuality, 1, 100));
            optJPGEncoding[s.JPG.bEncoding == 1 ? 1 : 0]->setChecked(true);
            picFrameJPG->show();
            break;
        case OptionPanel::Png:
            chkPNGTransparent->setChecked(s.PNG.bTransparent != 0);
            cmdPNGtransprentColor->setBackColor(s.PNG.lngTransparentColor);
            picFramePNG->show();
            break;
        case OptionPanel::Tiff:
            cboTIFFCompression->setCurrentIndex(
                s.Tiff.iCompression >= 0 && s.Tiff.iCompression < 3 ? s.Tiff.iCompression : 0);
            picFrameTiff->show();
            break;
        default:
            break;
    }
    blnLoading_ = false;
    // One encoding after all controls are set, in place of one for each control changed above.
    subUpdateOptimized(format);
}

// Stores the row before encoding, so the choice survives a change of format even when Save and
// Exit are not used in between. The encoding itself reads the list, not the record.
void frmSaveAdvanced::cboColorFormat_Click() {
    const QString format = fncFormatName();
    if (const FormatRow* row = fncFormatRow(format))
        advancedStoreDepth(row->stored, cboColorFormat->currentIndex());
    subUpdateOptimized(format);
}

// The fixed name is enough because this panel shows only while TIF is selected. It has to agree
// with cboFormat, from which subUpdateOptimized takes the graphics format for the size.
void frmSaveAdvanced::cboTIFFCompression_Click() {
    subUpdateOptimized("tif");
}

void frmSaveAdvanced::chkGIFTransparent_Click() {
    subUpdateOptimized("gif");
}

void frmSaveAdvanced::chkPNGTransparent_Click() {
    subUpdateOptimized("png");
}

// The dialog is given the button itself, and advancedRgb later reads the colour from there. The
// encoding runs whatever the dialog returned.
void frmSaveAdvanced::cmdGIFTransparentColor_Click() {
    modCommonDialogAPI::fncShowColorDialog(this, cmdGIFTransparentColor);
    subUpdateOptimized("gif");
}

void frmSaveAdvanced::cmdPNGtransprentColor_Click() {
    modCommonDialogAPI::fncShowColorDialog(this, cmdPNGtransprentColor);
    subUpdateOptimized("png");
}

void frmSaveAdvanced::optGIFCompression_Click(int index) {
    // "None" re-encodes with the next change only.
    if (index == 1)
        subUpdateOptimized("gif");
}

// The index is not needed: subSetFormatOptions reads the buttons, where option 1 means
// progressive.
void frmSaveAdvanced::optJPGEncoding_Click(int) {
    subUpdateOptimized("jpg");
}

void frmSaveAdvanced::sldJPGQuality_Change() {
    subUpdateOptimized("jpg");
}

// Takes the values from the controls, so a change shows before it is stored in gSaveAdvanced. It
// changes the settings of ibOptimized, which must already hold the fresh copy of the original.
void frmSaveAdvanced::subSetFormatOptions(const QString& format) {
    const FormatRow* row = fncFormatRow(format);
    if (!row)
        return;
    ibOptimized->call(&ImageBox::Set_ColorFormat, imagebox::TxColorFormat(fncColorFormat(
                                                      *row, cboColorFormat->currentIndex())));
    const auto transparency = [this](QCheckBox* transparent, ui::CommandButton* colour) {
        ibOptimized->call(&ImageBox::Set_Transparent, transparent->isChecked());
        // The colour matters only with transparency on; otherwise the box keeps the background
        // colour it has.
        if (transparent->isChecked())
            ibOptimized->call(&ImageBox::Set_BGColor, advancedRgb(colour));
    };
    switch (row->panel) {
        case OptionPanel::Gif:
            ibOptimized->call(&ImageBox::Set_UseLZW, optGIFCompression[1]->isChecked());
            transparency(chkGIFTransparent, cmdGIFTransparentColor);
            break;
        case OptionPanel::Jpg:
            ibOptimized->call(&ImageBox::Set_JPEGQuality, std::int16_t(sldJPGQuality->value()));
            ibOptimized->call(&ImageBox::Set_ProgressiveJPEG, optJPGEncoding[1]->isChecked());
            break;
        case OptionPanel::Png:
            transparency(chkPNGTransparent, cmdPNGtransprentColor);
            break;
        case OptionPanel::Tiff:
            ibOptimized->call(&ImageBox::Set_Compression,
                              imagebox::TxCompression(cboTIFFCompression->currentIndex()));
            break;
        default:
            break;
    }
}

// The order carries the result: copy the original, set the options, compute the size, write the
// temporary file, read it back, fit the view. The steps sit in separate ResumeNext blocks so that
// one that fails, such as an unwritable temporary file, does not keep the later ones from running.
void frmSaveAdvanced::subUpdateOptimized(const QString& format) {
    // Every encoding starts from the unchanged image, never from an earlier result.
    vb::ResumeNext([&] {
        if (ibOriginal->get<bool>(&ImageBox::Get_ImageLoaded))
            ibOptimized->call(&ImageBox::AssignImage, ibOriginal->box());
    });
    vb::ResumeNext([&] { subSetFormatOptions(format); });
    vb::ResumeNext([&] {
        // Asked before the temporary file is read back, while the box still holds the converted
        // original. 1536 bytes are 1.5 and show as "2 KB"; 2560 bytes are 2.5 and also show as "2
        // KB", since halves go to the even number.
        const std::int32_t bytes = ibOptimized->get<std::int32_t>(
            &ImageBox::NewFileSize, imagebox::TxGraphicsFormat(cboFormat->currentIndex()));
        lblSize->setText(QString::number(vb::roundHalfEven(bytes / 1024.0)) + " KB");
    });
    vb::ResumeNext([&] {
        subSetPanel(
            "zoom",
            QString::number(vb::roundHalfEven(ibOriginal->get<double>(&ImageBox::Get_Zoom))) + "%");
        subSetPanel(
            "resolution",
            QStringLiteral("%1 x %2").arg(ibOriginal->ImageWidth()).arg(ibOriginal->ImageHeight()));
        subSetPanel("format", format.toUpper());
        // Reuses the label's text so that both places show the same figure.
        subSetPanel("size", "Optimized size - " + lblSize->text());
    });
    // The view shows the image as the encoding stores it. The box reads no PDF, and no GIF
    // while LZW is off (it would show an empty image): those keep the converted image.
    const QString temp = fncTempFile(format);
    vb::ResumeNext([&] { ibOptimized->call(&ImageBox::SaveToFile, temp); });
    vb::ResumeNext([&] {
        const bool readable =
            format != QLatin1String("pdf") &&
            (format != QLatin1String("gif") || ibOptimized->get<bool>(&ImageBox::Get_UseLZW));
        // Replaces the converted image with the decoded file. This is also the image cmdSave_Click
        // writes later.
        if (readable)
            ibOptimized->call(&ImageBox::LoadFromFile, temp);
    });
    vb::ResumeNext([&] {
        // Comes last so that it fits whichever image the box ended up with, converted or read
        // back.
        modResize::subFitImageBox(picContainerOptimized, *ibOptimized, vsOptimized, hsOptimized);
    });
}

void frmSaveAdvanced::cmdSave_Click() {
    // Before the file dialog, so the options are kept even when the user cancels it.
    subSaveSettings();
    // A step number for the error report: 10 covers preparing and showing the dialog, 20 writing
    // the file.
    std::int32_t line = 0;
    try {
        line = 10;
        const FormatRow* row = fncFormatRow(fncFormatName());
        if (!row)
            return;
        FileDialogRequest request;
        request.title = QStringLiteral("Save Optimized image");
        request.filter = QString::fromLatin1(row->filter);
        request.flags = 5;  // read-only box hidden, no overwrite question
        request.filterIndex = 1;
        const FileDialogResult answer =
            boundService(batchServices().subShowSave, "modCommonDialog.subShowSave")(request);
        // An empty name means no file was chosen, and nothing is written.
        if (answer.fileName.isEmpty())
            return;
        line = 20;
        // The call passes a path and no format, so the extension added by fncOutputFileName is
        // what names the format here.
        ibOptimized->call(&ImageBox::SaveToFile,
                          fncOutputFileName(answer.fileName, QString::fromLatin1(row->name)));
    } catch (...) {
        ToolErrors::subReportWriteError(line, "frmSaveAdvanced.cmdSave_Click");
    }
}

// Leaving without saving an image still keeps the chosen options and the window size.
void frmSaveAdvanced::cmdCancel_Click() {
    subSaveSettings();
    close();
}

}  // namespace pixmoor
