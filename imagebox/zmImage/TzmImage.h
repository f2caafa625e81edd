#pragma once

// The image control: one engine image with every setting of an image box, its view state
// (zoom, scroll bars, paint box), and the members that load, save, exchange and capture the
// image. The class holds no widget: the view (TzmImageView) paints it and feeds it the
// control's size and mouse events, so the layout and every member also work without a
// display.
//
// Common rules of the members:
// - With no image, a member that works on the image returns at once, changes nothing and
//   raises nothing; getters give neutral values (0, false, cfNone, white ...).
// - Members that hand the image out (SaveToFile, WriteBinary, NewFileSize, BMPHandle get,
//   Picture, Copy, PostImage, and the page members) work on the selected region while
//   UseSelection is True and leave the image and its selection as they were
//   (WithHandedOutImage).
// - Failures are EImageBoxError exceptions with a fixed English message; a failed read leaves
//   the previous image, selection, LastFileName and layout in place.
// - A member that changes pixels asks the view for a repaint; one that may change the size
//   or the colour format runs RecalcLayout.

#include "imagebox/ZimbrelImpl1/TypeLibraryEnums.h"
#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icPDF/TicPDF.h"
#include "imagebox/zmImage/TTifPageList.h"
#include "imagebox/zmImageProcs/TzmCanvas.h"
#include "imagebox/icPrinters/TzmPrintSettings.h"
#include "platform/gdi/Picture.h"
#include "platform/scan/Scanner.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pixmoor::imagebox {

// Mouse buttons and shift states as the control reports them.
enum TMouseButton : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2, mbOther = 3 };
enum TShiftStateFlag : std::uint8_t {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
using TShiftState = std::uint8_t;

using TMouseMoveEvent = std::function<void(TShiftState shift, int x, int y)>;
using TMouseButtonEvent = std::function<void(TMouseButton button, TShiftState shift, int x, int y)>;
using TNotifyEvent = std::function<void()>;

// The five mouse handlers of the paint box. An empty handler means the control's own handler
// (the event of the same name); a mouse selection puts its own handlers here for as long as
// it runs.
struct TzmMouseHandlers {
    TMouseMoveEvent MouseMove;
    TMouseButtonEvent MouseDown;
    TMouseButtonEvent MouseUp;
    TNotifyEvent Click;
    TNotifyEvent DblClick;
};

// Where the view sends a mouse event: the paint box (over the image) or the rest of the
// control (the background and, translated into control coordinates, the scroll bars).
enum class TzmMouseTarget { PaintBox, Control };

// One scroll bar as the layout leaves it. Positions run from Min to Max − PageSize.
struct TzmScrollBar {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Position = 0;
    int Min = 0;
    int Max = 0;
    int PageSize = 0;
    int LargeChange = 1;
    int SmallChange = 1;
    bool Enabled = false;
    bool Visible = false;
};

// A rectangle drawn over the image on the view, never into its pixels: bounds in image pixels
// as the drawing members take them (X2 and Y2 excluded, corners in any order), with the pen
// and brush of the control when it was drawn. The view combines it with what it shows in the
// inverting pmNotXor way, so drawing the same figure again takes it away.
struct TzmOverlayFigure {
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::uint8_t PenStyle = 0;
    TColor PenColor = 0;
    TColor BrushColor = 0xFFFFFF;
    std::uint8_t BrushStyle = 0;
};

// What the control asks of the window that shows it. Without a site (no view) the requests
// are dropped: the state is still complete.
class TzmImageSite {
public:
    virtual ~TzmImageSite() = default;
    // Repaint later, from the event loop.
    virtual void Invalidate() = 0;
    // Repaint now.
    virtual void PaintNow() = 0;
    // The paint box or a scroll bar moved, resized, or changed its range or position.
    virtual void LayoutChanged() = 0;
    // Give the control the keyboard focus.
    virtual void TakeFocus() = 0;
    // Show the cross over the control while a mouse selection runs (False: its own pointer).
    virtual void ShowSelectCursor(bool cross) { (void)cross; }
};

class TzmImage {
public:
    // Thickness of both scroll bars.
    static constexpr int kScrollBarSize = 16;

    TzmImage();
    ~TzmImage();
    TzmImage(const TzmImage&) = delete;
    TzmImage& operator=(const TzmImage&) = delete;

    // The window that shows the control (nullptr: none). The site must outlive its
    // registration.
    void SetSite(TzmImageSite* site) { FSite = site; }

    // The engine image, nullptr while no image is loaded.
    TicBitmap* Bitmap() { return FImage.get(); }
    const TicBitmap* Bitmap() const { return FImage.get(); }

    // Settings kept in the control ----------------------------------------------------------
    bool MergeTransparent() const { return FMergeTransparent; }
    void SetMergeTransparent(bool value) { FMergeTransparent = value; }
    TColor MergeTransparentColor() const { return FMergeTransparentColor; }
    void SetMergeTransparentColor(TColor value) { FMergeTransparentColor = value; }
    double MergeTransparency() const { return FMergeTransparency; }
    void SetMergeTransparency(double value) { FMergeTransparency = value; }
    std::uint8_t MergeStyle() const { return FMergeStyle; }
    void SetMergeStyle(std::uint8_t value) { FMergeStyle = value; }
    std::int32_t MergeLeft() const { return FMergeLeft; }
    void SetMergeLeft(std::int32_t value) { FMergeLeft = value; }
    std::int32_t MergeTop() const { return FMergeTop; }
    void SetMergeTop(std::int32_t value) { FMergeTop = value; }
    bool MergeReverse() const { return FMergeReverse; }
    void SetMergeReverse(bool value) { FMergeReverse = value; }
    bool UseLZW() const { return FUseLZW; }
    void SetUseLZW(bool value) { FUseLZW = value; }
    // The low 8 bits of the value are taken; 0 becomes 1, values above 100 become 100.
    std::uint8_t JPEGQuality() const { return FJPEGQuality; }
    void SetJPEGQuality(std::int32_t value);

    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor value) { FPenColor = value; }
    std::uint8_t PenMode() const { return FPenMode; }
    void SetPenMode(std::uint8_t value) { FPenMode = value; }
    std::int32_t PenWidth() const { return FPenWidth; }
    void SetPenWidth(std::int32_t value) { FPenWidth = value; }
    std::uint8_t PenStyle() const { return FPenStyle; }
    void SetPenStyle(std::uint8_t value) { FPenStyle = value; }
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor value) { FBrushColor = value; }
    std::uint8_t BrushStyle() const { return FBrushStyle; }
    void SetBrushStyle(std::uint8_t value) { FBrushStyle = value; }
    bool Resample() const { return FResample; }
    void SetResample(bool value) { FResample = value; }
    bool TextTransparent() const { return FTextTransparent; }
    void SetTextTransparent(bool value) { FTextTransparent = value; }
    TzmFont& TextFont() { return FTextFont; }
    const TzmFont& TextFont() const { return FTextFont; }
    float TextAngle() const { return FTextAngle; }
    void SetTextAngle(float value) { FTextAngle = value; }
    std::uint8_t TextJustify() const { return FTextJustify; }
    void SetTextJustify(std::uint8_t value) { FTextJustify = value; }
    TColor FloodFillColor() const { return FFloodFillColor; }
    void SetFloodFillColor(TColor value) { FFloodFillColor = value; }
    std::uint8_t FloodFillStyle() const { return FFloodFillStyle; }
    void SetFloodFillStyle(std::uint8_t value) { FFloodFillStyle = value; }
    bool Antialias() const { return FAntialias; }
    void SetAntialias(bool value) { FAntialias = value; }
    std::int32_t FilterType() const { return FFilterType; }
    void SetFilterType(std::int32_t value) { FFilterType = value; }
    // Repaints when a selection exists.
    bool SelectionVisible() const { return FSelectionVisible; }
    void SetSelectionVisible(bool value);
    std::int32_t BlankTol() const { return FBlankTol; }
    void SetBlankTol(std::int32_t value) { FBlankTol = value; }
    // Also set on the current image.
    bool KeepICCProfile() const { return FKeepICCProfile; }
    void SetKeepICCProfile(bool value);
    // A bitmap handed in through BMPHandle stays the caller's while True.
    bool ReleaseBMPHandle() const { return FReleaseBMPHandle; }
    void SetReleaseBMPHandle(bool value) { FReleaseBMPHandle = value; }
    // 1-based page read from a multi-page file; values of 0 or less become 1.
    std::int32_t ReadImageNumber() const { return FReadImageNumber; }
    void SetReadImageNumber(std::int32_t value) { FReadImageNumber = value <= 0 ? 1 : value; }

    // Print settings: one record (FPrint) with the put rules of the printing members.
    // PrintLeft and PrintTop get and put in PrintUnits.
    double PrintTop() const { return FPrint.PrintTop(); }
    void SetPrintTop(double value) { FPrint.SetPrintTop(value); }
    double PrintLeft() const { return FPrint.PrintLeft(); }
    void SetPrintLeft(double value) { FPrint.SetPrintLeft(value); }
    std::uint8_t PrintUnits() const { return std::uint8_t(FPrint.PrintUnits); }
    void SetPrintUnits(std::uint8_t value) { FPrint.PrintUnits = TxPrintUnits(value); }
    bool UsePrintDialog() const { return FPrint.UsePrintDialog; }
    void SetUsePrintDialog(bool value) { FPrint.UsePrintDialog = value; }
    double PrintScale() const { return FPrint.PrintScale(); }
    void SetPrintScale(double value) { FPrint.SetPrintScale(value); }
    std::uint8_t PrintOrientation() const { return std::uint8_t(FPrint.PrintOrientation); }
    void SetPrintOrientation(std::uint8_t value) {
        FPrint.PrintOrientation = TxPrinterOrientation(value);
    }
    std::int32_t PrinterIndex() const { return FPrint.PrinterIndex; }
    void SetPrinterIndex(std::int32_t value) { FPrint.PrinterIndex = value; }
    std::int32_t PrintCopies() const { return FPrint.PrintCopies(); }
    void SetPrintCopies(std::int32_t value) { FPrint.SetPrintCopies(value); }
    bool PrintFit() const { return FPrint.PrintFit; }
    void SetPrintFit(bool value) { FPrint.PrintFit = value; }
    bool PrintCentre() const { return FPrint.PrintCentre; }
    void SetPrintCentre(bool value) { FPrint.PrintCentre = value; }
    const QString& PrintTitle() const { return FPrint.PrintTitle; }
    void SetPrintTitle(const QString& value) { FPrint.PrintTitle = value; }
    std::int32_t PrintPaperSize() const { return FPrint.PrintPaperSize(); }
    void SetPrintPaperSize(std::int32_t value) { FPrint.SetPrintPaperSize(value); }
    std::int32_t PrintPaperSource() const { return FPrint.PrintPaperSource(); }
    void SetPrintPaperSource(std::int32_t value) { FPrint.SetPrintPaperSource(value); }

    // Captions of the print-preview dialog.
    enum TPreviewCaption {
        PDS_Title, PDS_Orientation, PDS_Scale, PDS_Centre, PDS_Left, PDS_Fit, PDS_Copies,
        PDS_Position, PDS_Paper, PDS_PaperDefault, PDS_Portrait, PDS_Cancel, PDS_Landscape,
        PDS_Units, PDS_Top, PDS_Print, PDS_Printer, PDS_CaptionCount
    };
    const QString& PreviewCaption(TPreviewCaption which) const { return FPreviewCaptions[which]; }
    void SetPreviewCaption(TPreviewCaption which, const QString& value) { FPreviewCaptions[which] = value; }

    // Scanning (TzmImageTwain.cpp) ----------------------------------------------------------
    // The scanner connection (FTwain) is created by the first scanning member outside design
    // mode; without it (design mode, or no scanner library) getters give their "no object"
    // values and methods do nothing. Setters store the control's own settings and hand them
    // to the connection only when it exists. Capability members open the chosen device.
    bool SelectTwainDevice();
    std::int32_t TwainDeviceCount();
    QString TwainDeviceName(std::int32_t index);
    std::int32_t CurrentTwainDevice() const;
    // -1 (none) .. TwainDeviceCount - 1; other values, and changes while scanning, are ignored.
    void SetCurrentTwainDevice(std::int32_t value);
    bool TwainConnected();
    bool TwainBusy();
    bool WaitForAcquire() const { return FWaitForAcquire; }
    void SetWaitForAcquire(bool value) { FWaitForAcquire = value; }
    // The control's own settings answer from the control, which hands them on.
    bool UseTwainInterface() const { return FUseTwainInterface; }
    void SetUseTwainInterface(bool value);
    bool KeepTwainInterfaceOpen() const { return FKeepTwainInterfaceOpen; }
    void SetKeepTwainInterfaceOpen(bool value);
    bool ShowTwainProgress() const { return FShowTwainProgress; }
    void SetShowTwainProgress(bool value);
    bool CanDisableTwainInterface();
    std::int32_t TwainUnits();
    void SetTwainUnits(std::int32_t value);
    bool TwainUnitsAllowed(std::int32_t unitType);
    std::int32_t TwainPixelType();
    void SetTwainPixelType(std::int32_t value);
    bool TwainPixelTypeAllowed(std::int32_t pixType);
    // Numeric settings: current value, minimum, maximum and step (-1 when not known; the
    // current brightness and contrast are 0 then).
    enum TTwainSetting { tsResolution, tsXResolution, tsYResolution, tsBrightness, tsContrast };
    enum TTwainLimit { tlCurrent, tlMin, tlMax, tlStep };
    double TwainSettingValue(TTwainSetting setting, TTwainLimit limit);
    void SetTwainSetting(TTwainSetting setting, double value);
    double TwainResolution() { return TwainSettingValue(tsResolution, tlCurrent); }
    double TwainResMin() { return TwainSettingValue(tsResolution, tlMin); }
    double TwainResMax() { return TwainSettingValue(tsResolution, tlMax); }
    double TwainResStep() { return TwainSettingValue(tsResolution, tlStep); }
    void SetTwainResolution(double value) { SetTwainSetting(tsResolution, value); }
    double XTwainResolution() { return TwainSettingValue(tsXResolution, tlCurrent); }
    double XTwainResMin() { return TwainSettingValue(tsXResolution, tlMin); }
    double XTwainResMax() { return TwainSettingValue(tsXResolution, tlMax); }
    double XTwainResStep() { return TwainSettingValue(tsXResolution, tlStep); }
    void SetXTwainResolution(double value) { SetTwainSetting(tsXResolution, value); }
    double YTwainResolution() { return TwainSettingValue(tsYResolution, tlCurrent); }
    double YTwainResMin() { return TwainSettingValue(tsYResolution, tlMin); }
    double YTwainResMax() { return TwainSettingValue(tsYResolution, tlMax); }
    double YTwainResStep() { return TwainSettingValue(tsYResolution, tlStep); }
    void SetYTwainResolution(double value) { SetTwainSetting(tsYResolution, value); }
    double TwainBrightness() { return TwainSettingValue(tsBrightness, tlCurrent); }
    double TwainBrightnessMin() { return TwainSettingValue(tsBrightness, tlMin); }
    double TwainBrightnessMax() { return TwainSettingValue(tsBrightness, tlMax); }
    double TwainBrightnessStep() { return TwainSettingValue(tsBrightness, tlStep); }
    void SetTwainBrightness(double value) { SetTwainSetting(tsBrightness, value); }
    double TwainContrast() { return TwainSettingValue(tsContrast, tlCurrent); }
    double TwainContrastMin() { return TwainSettingValue(tsContrast, tlMin); }
    double TwainContrastMax() { return TwainSettingValue(tsContrast, tlMax); }
    double TwainContrastStep() { return TwainSettingValue(tsContrast, tlStep); }
    void SetTwainContrast(double value) { SetTwainSetting(tsContrast, value); }
    // The scan frame in TwainUnits (0 when not known).
    double TwainLeft();
    double TwainTop();
    double TwainRight();
    double TwainBottom();
    void SetTwainLeft(double value);
    void SetTwainTop(double value);
    void SetTwainRight(double value);
    void SetTwainBottom(double value);
    // Note the order: Left, Right, Top, Bottom.
    void SetTwainLayout(double left, double right, double top, double bottom);
    double TwainMaxWidth();
    double TwainMaxHeight();
    bool TwainAutoBright();
    void SetTwainAutoBright(bool value);
    double TwainThreshold();
    void SetTwainThreshold(double value);
    bool TwainAutoDeskew();
    void SetTwainAutoDeskew(bool value);
    bool HasADF();
    // The open device's feeder state, else the stored value.
    bool UseADF() const;
    void SetUseADF(bool value);
    bool ADFLoaded();
    std::int32_t TwainDuplexSupported();
    bool TwainDuplexEnabled();
    void SetTwainDuplexEnabled(bool value);
    bool TwainMultiImage() const { return FTwainMultiImage; }
    void SetTwainMultiImage(bool value);
    // Negative values become 0 (no limit).
    std::int32_t TwainImagesToRead() const { return FTwainImagesToRead; }
    void SetTwainImagesToRead(std::int32_t value);
    std::int32_t TwainPageCount();
    // Transfer to a file is not offered by the scanner layer.
    std::int32_t TwainFileFormat();
    void SetTwainFileFormat(std::int32_t value);
    bool TwainFileFormatAllowed(std::int32_t fileType);
    bool TwainFileTransferSupported();
    // The name handed to devices: at most 32 characters once the connection exists.
    QString TwainAppName() const;
    void SetTwainAppName(const QString& value);
    // Scans into the control: OnAcquire for each image, then OnAcquireFinish, then
    // OnAcquireCancel when the last transfer failed or was cancelled. With WaitForAcquire it
    // returns when the acquisition has ended, running the event loop meanwhile.
    void Acquire();
    // Fails: the scanner layer has no file transfer.
    void AcquireToFile(const QString& fileName);
    void UnloadTwain();

    // Web requests: credentials are used for the one request and never stored elsewhere.
    const QString& URLUserName() const { return FURLUserName; }
    void SetURLUserName(const QString& value) { FURLUserName = value; }
    const QString& URLPassword() const { return FURLPassword; }
    void SetURLPassword(const QString& value) { FURLPassword = value; }
    const QString& HTTPUserAgent() const { return FHTTPUserAgent; }
    void SetHTTPUserAgent(const QString& value) { FHTTPUserAgent = value; }
    std::int32_t PostReturnCode() const { return FPostReturnCode; }
    // Appends the line Name + "=" + Value for the next PostImage.
    void AddFormVar(const QString& name, const QString& value);
    const QStringList& FormVars() const { return FFormVars; }

    bool DesignMode() const { return FDesignMode; }
    void SetDesignMode(bool value) { FDesignMode = value; }

    // Page lists: multi-page TIFF pages and PDF pages, independent of the image.
    TTifPageList& TifPages() { return FTifPages; }
    const TTifPageList& TifPages() const { return FTifPages; }
    TicPDF& PdfPages() { return FPdfPages; }
    const TicPDF& PdfPages() const { return FPdfPages; }
    // Points collected for Polygon and PolyBezier.
    std::vector<QPoint>& PolygonPoints() { return FPolygonPoints; }
    std::vector<QPoint>& BezierPoints() { return FBezierPoints; }

    // Image values (0, False or the neutral value with no image; setters need an image) -------
    bool ImageLoaded() const { return FImage != nullptr; }
    std::int32_t ImageWidth() const;
    std::int32_t ImageHeight() const;
    TxColorFormat ColorFormat() const;
    bool Transparent() const;
    void SetTransparent(bool value);
    TColor BGColor() const;
    void SetBGColor(TColor value);
    std::int32_t XDPI() const;
    void SetXDPI(std::int32_t value);
    std::int32_t YDPI() const;
    void SetYDPI(std::int32_t value);
    std::int32_t XPelsPerMeter() const;
    void SetXPelsPerMeter(std::int32_t value);
    std::int32_t YPelsPerMeter() const;
    void SetYPelsPerMeter(std::int32_t value);
    TxCompression Compression() const;
    void SetCompression(std::uint8_t value);
    bool ProgressiveJPEG() const;
    void SetProgressiveJPEG(bool value);
    bool WasCMYK() const;
    std::int32_t JPEGApproxQuality() const;
    QString JPEGDamage() const;
    double JPEGApproxQualityError() const;
    // The blank-page test with tolerance BlankTol.
    bool IsBlank() const;
    // Number of pixels of one colour, at most the largest 32-bit number.
    std::int32_t ColorCount(TColor color) const;

    // View: layout, zoom and scroll bars ----------------------------------------------------
    // The control's client size; runs RecalcLayout.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    // Lays out the paint box and the scroll bars for the image, the zoom and the size.
    void RecalcLayout();

    double Zoom() const { return FZoom; }
    // Keeps the image point at the centre of the view there. Ignored while AutoZoom is True,
    // and for values of 0 or less (nothing could be painted at such a zoom).
    void SetZoom(double value);
    bool AutoZoom() const { return FAutoZoom; }
    void SetAutoZoom(bool value);
    std::int32_t ZoomedWidth() const { return FImage ? FZoomedWidth : 0; }
    std::int32_t ZoomedHeight() const { return FImage ? FZoomedHeight : 0; }
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool value);
    bool ScaleToGray() const { return FScaleToGray; }
    void SetScaleToGray(bool value);
    // Values outside 1..32767 are ignored; otherwise also the small step of both bars.
    std::int32_t ScrollSpeed() const { return FScrollSpeed; }
    void SetScrollSpeed(std::int32_t value);
    bool KeepScrollPos() const { return FKeepScrollPos; }
    void SetKeepScrollPos(bool value) { FKeepScrollPos = value; }
    // Whether a bar is enabled (also while ShowScrollBars hides it).
    bool HasScrollBarHoriz() const { return FHorzBar.Enabled; }
    bool HasScrollBarVert() const { return FVertBar.Enabled; }
    std::int32_t ScrollBarHorizPos() const { return FHorzBar.Enabled ? FHorzBar.Position : 0; }
    std::int32_t ScrollBarVertPos() const { return FVertBar.Enabled ? FVertBar.Position : 0; }
    // Only while the bar is enabled; kept within the bar's range.
    void SetScrollBarHorizPos(std::int32_t value);
    void SetScrollBarVertPos(std::int32_t value);
    std::int32_t ScrollBarHorizWidth() const { return FHorzBar.Enabled ? FHorzBar.Width : 0; }
    std::int32_t ScrollBarVertHeight() const { return FVertBar.Enabled ? FVertBar.Height : 0; }
    // Paints at once.
    void Redraw();
    // Loads a cursor file into the application's cursor table under `index`; a file that does
    // not load is ignored.
    void AddCursor(std::int16_t index, const QString& fileName);

    const QRect& PaintBox() const { return FPaintBox; }
    const TzmScrollBar& HorzBar() const { return FHorzBar; }
    const TzmScrollBar& VertBar() const { return FVertBar; }
    bool LayoutBusy() const { return FLayoutBusy; }
    // What the paint box shows: the visible part of the image at the zoom, FPaintBox's size.
    // Valid until the image, the zoom buffer or the layout changes. Null with no image.
    QImage VisibleImage();
    // The outline of the selection in paint-box coordinates, as the pixels it passes through
    // (right and bottom inclusive), when SelectionVisible is True and a rectangle or an
    // ellipse is selected.
    bool SelectionOutline(QRect& rect, bool& ellipse) const;
    // Called by the view when the user moved a bar.
    void UserScrolled(bool horizontal, int position);

    // Overlay (zmImageOverlay.cpp) ------------------------------------------------------------
    // Draws a rectangle with the pen style, pen colour and brush as they stand on the view's
    // overlay; drawing one with the same bounds and pen style again removes it. Saved,
    // printed, copied and handed-out images never carry the overlay. Kept across image changes
    // until removed or cleared.
    void OverlayRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void ClearOverlay();
    const std::vector<TzmOverlayFigure>& Overlay() const { return FOverlay; }
    // The outline of a figure in paint-box coordinates at the zoom and scroll positions, as
    // the pixels it passes through (right and bottom inclusive); empty when it collapses.
    QRect OverlayOutline(const TzmOverlayFigure& figure) const;
    // The band of a mouse selection while the user drags, in control coordinates (right and
    // bottom inclusive), and whether it is an ellipse; False while no band is shown.
    bool RubberBand(QRect& rect, bool& ellipse) const;

    // Mouse ---------------------------------------------------------------------------------
    // Events raised in control coordinates (paint-box coordinates are the same).
    TMouseMoveEvent OnMouseMove;
    TMouseButtonEvent OnMouseDown;
    TMouseButtonEvent OnMouseUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    // Raised after every change of a scroll position.
    TNotifyEvent OnScroll;
    // Raised by acquisition.
    TNotifyEvent OnAcquire;
    TNotifyEvent OnAcquireCancel;
    TNotifyEvent OnAcquireFinish;
    // The paint box's handlers; empty ones are the control's.
    TzmMouseHandlers& PaintBoxHandlers() { return FPaintBoxHandlers; }
    // Entry points of the view.
    void MouseMove(TzmMouseTarget target, TShiftState shift, int x, int y);
    void MouseDown(TzmMouseTarget target, TMouseButton button, TShiftState shift, int x, int y);
    void MouseUp(TzmMouseTarget target, TMouseButton button, TShiftState shift, int x, int y);
    void Click(TzmMouseTarget target);
    void DblClick(TzmMouseTarget target);

    // Loading, saving and exchange ---------------------------------------------------------
    void LoadFromFile(const QString& fileName);
    // LoadFromFile for an image that will only be fitted into maxWidth x maxHeight: a JPEG may
    // be decoded reduced when the fit filters (its fit then has the size of the full image's,
    // and the fit filters as it would on the full image). Returns the size of the image in the
    // file.
    std::pair<std::int32_t, std::int32_t> LoadFromFileForFit(const QString& fileName,
                                                             std::int32_t maxWidth,
                                                             std::int32_t maxHeight);
    void LoadFromURL(const QString& url);
    // Decodes encoded bytes (the format only decides whether GIF data may be read).
    void ReadBinary(TxGraphicsFormat format, const QByteArray& data);
    // Number of images in a file or in an "http://" address (1 for single-image formats).
    std::int32_t ImageCount(const QString& fileName) const;
    std::int32_t ImageCountBinary(TxGraphicsFormat format, const QByteArray& data) const;
    void SaveToFile(const QString& fileName);
    // The metadata blocks the last SaveToFile could not put into its file ("EXIF", "XMP",
    // "ICC profile", "JPEG comment", "EXIF thumbnail" ...); empty when it took all of them.
    const QStringList& LostMetadata() const { return FLostMetadata; }
    // The metadata blocks the image carries ("EXIF", "IPTC", "XMP", "ICC profile", "JPEG
    // comment"): what a writer that takes none of them leaves out.
    QStringList HeldMetadata() const;
    // The image, or the TIFF page list for gfTIF while it holds pages, encoded; empty when
    // there is nothing to encode (no image, gfPDF, an unknown format).
    QByteArray WriteBinary(TxGraphicsFormat format);
    std::int32_t NewFileSize(TxGraphicsFormat format);
    // A new bitmap handle holding a copy of the image; the caller owns it. 0 with no image.
    gdi::Handle BMPHandle();
    // Takes the image from a bitmap handle or a packed-bitmap handle (0: nothing). Throws for
    // a handle that is neither, or a packed bitmap that is damaged or of a kind not read;
    // the previous image stays then.
    void SetBMPHandle(gdi::Handle handle);
    // SetBMPHandle for a picture made from this image (an effect's result): the new image
    // keeps the metadata of the current one (File Info, Exif, XMP, comments, ICC profile).
    void SetBMPHandleKeepingMetadata(gdi::Handle handle);
    // The image of another control, copied with every record it carries; no image when the
    // other has none.
    void AssignImage(const TzmImage& other);
    // A picture object holding a copy of the image; nullptr with no image.
    gdi::PicturePtr Picture();
    // The image as a packed bitmap (a BMP file without its 14-byte header); empty with no
    // image. The selection is not applied.
    QByteArray PictureData() const;
    void Copy();
    void Paste();
    bool LoadDialog();
    bool SaveDialog();
    void Clear();
    void NewImage(std::int32_t width, std::int32_t height);
    const QString& LastFileName() const { return FLastFileName; }
    bool PostImage(const QString& url, const QString& fileName, const QString& formVarName,
                   TxGraphicsFormat fileType);

    // Printing ------------------------------------------------------------------------------
    // Shows the print preview for `settings` (a copy the user may change); False: cancelled.
    using TPrintDialog = std::function<bool(TzmPrintSettings& settings, const TicBitmap& image,
                                            TzmPrintSize naturalSize)>;
    TzmPrintSettings& PrintSettings() { return FPrint; }
    const TzmPrintSettings& PrintSettings() const { return FPrint; }
    // Replaces the Print Preview dialog that PrintImage shows while UsePrintDialog is True.
    void SetPrintDialog(TPrintDialog dialog) { FPrintDialog = std::move(dialog); }
    // 0: no image; 1: the page went to the printer; 2: the dialog was cancelled.
    std::int32_t PrintImage();
    std::int32_t PrinterCount() const;
    QString PrinterName(std::int32_t index) const;
    // Exact, case-sensitive match; the last equal entry wins.
    bool SelectPrinterByName(const QString& name);

    // Screen capture ------------------------------------------------------------------------
    // Replaces the image by what the screen shows of a window (the part on the screen);
    // silent when nothing can be captured.
    void CaptureWindow(gdi::Handle window);
    void CaptureScreen();

    // Editing (TzmImageEditing.cpp) ---------------------------------------------------------
    // Tone, filters and geometry through the engine; the engine's misuse codes leave the
    // image unchanged. Coordinates are image pixels.
    void Brightness(std::int32_t value, bool doRed, bool doGreen, bool doBlue);
    void Contrast(std::int32_t value, bool doRed, bool doGreen, bool doBlue);
    void Sharpen() { SharpenBy(5); }
    void SharpenBy(std::int32_t value);
    void Blur() { BlurBy(5); }
    void BlurBy(std::int32_t value);
    void Invert();
    void ReduceRedEye();
    void Flip(std::uint8_t mode);
    void Rotate(float angle);
    void ResizeImage(std::int32_t width, std::int32_t height);
    void Crop(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void SetColorFormat(std::uint8_t format);
    // Width := trunc(percent x width / 100 + 0.5), the height follows; 0 or less: nothing.
    void ScaleImage(float percent);
    // Scales the image down to fit the control; False when nothing was done.
    bool AutoScale();
    // Scales down to fit inside the bounds, keeping the aspect ratio; never enlarges.
    bool ResizeFit(std::int32_t maxWidth, std::int32_t maxHeight);
    // -1 outside the image or with no image.
    TColor PixelColor(std::int32_t x, std::int32_t y) const;
    void SetPixelColor(std::int32_t x, std::int32_t y, TColor color);
    void FloodFill(std::int32_t x, std::int32_t y);
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t x3, std::int32_t y3);
    void Chord(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4);
    void Pie(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
             std::int32_t y3, std::int32_t x4, std::int32_t y4);
    void Arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
             std::int32_t y3, std::int32_t x4, std::int32_t y4);
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void Arc3XY(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                std::int32_t x3, std::int32_t y3);
    void CircleCR(std::int32_t x, std::int32_t y, std::int32_t r);
    void Circle3XY(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t x3, std::int32_t y3);
    void PointAdd(std::int32_t x, std::int32_t y) { FPolygonPoints.push_back({x, y}); }
    void Polygon();
    void BezierPointAdd(std::int32_t x, std::int32_t y) { FBezierPoints.push_back({x, y}); }
    void PolyBezier();
    void DrawText(std::int32_t x, std::int32_t y, const QString& text);
    // Measured with the image's canvas: 0 with no image.
    std::int32_t TextWidth(const QString& text);
    std::int32_t TextHeight(const QString& text);
    void MergeFile(const QString& fileName);
    void MergeBinary(TxGraphicsFormat format, const QByteArray& data);
    void MergeHandle(gdi::Handle handle);

    // Selection (TzmImageSelection.cpp) -----------------------------------------------------
    void SelectRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void SelectEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    bool UseSelection() const;
    void SetUseSelection(bool value);
    void CancelSelection();
    void CropToSelection();
    TxSelectionType SelectionType() const;
    // The corners of a rectangle or ellipse selection, else 0.
    std::int32_t SelectionX1() const;
    std::int32_t SelectionY1() const;
    std::int32_t SelectionX2() const;
    std::int32_t SelectionY2() const;
    // Lets the user drag the shape with the left button; returns when the selection is made
    // or cancelled, running the event loop meanwhile.
    void MouseSelectRectangle() { MouseSelect(1); }
    void MouseSelectEllipse() { MouseSelect(2); }
    void ZoomToSelection();
    // Multi-page TIFF and PDF pages (TzmImagePages.cpp) -------------------------------------
    // File names are trimmed and get ".tif" (".pdf") unless they end in ".tif" or ".tiff"
    // (".pdf"), in any case; an empty destination means the source. Files are replaced only
    // once the new one is complete.
    // The image (or the selected region) as page `page` of the TIFF page list: 1 first,
    // 2..count that page, 0, a negative value or one beyond the count last. No image: nothing.
    void AddToTIF(std::int32_t page);
    // The page list as one multi-page TIFF file; nothing while it is empty. The list stays.
    void WriteTIF(const QString& fileName);
    void ClearTIF() { FTifPages.Clear(); }
    // The image as page `page` of an existing TIFF file (a missing source gives a one-page
    // file), with its File Info and resolution; Group 4 stores it black and white.
    void InsertTIF(const QString& source, const QString& dest, std::int32_t page);
    // Pages first .. first + count - 1 taken out of a TIFF file, the others read and written
    // again. Nothing when the source is missing, the range starts outside the file, or it
    // covers every page.
    void DeleteTIF(const QString& source, const QString& dest, std::int32_t first, std::int32_t count);
    // The image (or the selected region) as page `page` of the PDF page list (positions as
    // for AddToTIF): a Group 4 page for cfMonoBW, else a JPEG page of JPEGQuality. No image:
    // nothing.
    void AddToPDF(std::int32_t page);
    // The page list as one PDF file; nothing while it is empty. The list stays.
    void WritePDF(const QString& fileName);
    void ClearPDF() { FPdfPages.Clear(); }
    // The image as a new page of an existing PDF file, added by an incremental update (a
    // Group 4 page for cfMonoBW, else a JPEG page of JPEGQuality); a missing source is
    // written as a one-page PDF by SaveToFile.
    void InsertPDF(const QString& source, const QString& dest, std::int32_t page);

    // Metadata of the image (TzmImageMetaData.cpp) -----------------------------------------
    // File Info: a put stores the value (also an empty one) and sets HasFileInfo. Urgency
    // keeps the low 8 bits; dates are DATE values, 0 for none.
    bool HasFileInfo() const;
    QString FFO_Text(TFileInfo::TextField field) const;
    void SetFFO_Text(TFileInfo::TextField field, const QString& value);
    QString FFO_ImageURL() const;
    void SetFFO_ImageURL(const QString& value);
    std::int32_t FFO_Urgency() const;
    void SetFFO_Urgency(std::int32_t value);
    double FFO_Date(TFileInfo::DateField field) const;
    void SetFFO_Date(TFileInfo::DateField field, double value);
    bool FFO_CopyrightFlag() const;
    void SetFFO_CopyrightFlag(bool value);
    // Keywords and supplemental categories, 0-based: a negative index fails with the list's
    // index error; at or beyond the count a get gives the empty text and a put or delete does
    // nothing. Add and insert set HasFileInfo; delete and clear leave it.
    QString FFO_ListItem(TFileInfo::ListField list, std::int32_t index) const;
    void SetFFO_ListItem(TFileInfo::ListField list, std::int32_t index, const QString& value);
    std::int32_t FFO_ListCount(TFileInfo::ListField list) const;
    // Gives the index of the new item (0 with no image).
    std::int32_t FFO_ListAdd(TFileInfo::ListField list, const QString& value);
    void FFO_ListDelete(TFileInfo::ListField list, std::int32_t index);
    void FFO_ListClear(TFileInfo::ListField list);
    // Index = count appends; below 0 or above the count fails with the list's index error.
    void FFO_ListInsert(TFileInfo::ListField list, std::int32_t index, const QString& value);
    void FFO_Clear();
    // The record as a side file, and back ("Info file not found.", "Invalid File Info.").
    void FFO_Save(const QString& fileName) const;
    void FFO_Load(const QString& fileName);

    // Exif attribute list, 0-based; outside the list names and values are the empty text.
    std::int32_t ExifCount() const;
    QString ExifName(std::int32_t index) const;
    QString ExifValueByIndex(std::int32_t index) const;
    QString ExifValueByName(const QString& name) const;
    void ExifClear();
    bool ExifDelete(const QString& name);
    bool ExifSetAttribute(const QString& name, const QString& value);
    // True with no image and for a new list.
    bool ExifConvertUTF8() const;
    void SetExifConvertUTF8(bool value);
    // Conversions and table look-ups, which need no image.
    static double RationalToReal(const QString& value);
    static QString ExifDateToString(double value);
    static double ExifStringToDate(const QString& value);
    // The empty text for a tag outside 0..65535 or not in the table.
    static QString ExifAttributeName(std::int32_t tag);
    static std::int32_t ExifDataCount(const QString& name);
    static std::int32_t ExifDataType(const QString& name);

    bool HasICCProfile() const;
    void ClearICCProfile();

    // File Info, Exif and resolution of a JPEG or TIFF file (page ReadImageNumber) taken into
    // the image without touching its pixels; a missing file changes nothing.
    void ReadMetaData(const QString& fileName);
    // The File Info and Exif segments of a JPEG file rewritten from the image's records
    // without re-encoding its image data.
    void OverwriteMetaData(const QString& fileName) const;
    // The Exif and File Info of a TIFF file's first page, or the File Info of a PSD file,
    // rewritten from the image's records, every page, layer and pixel kept.
    void WriteMetaData(const QString& fileName) const;

private:
    // Editing and selection helpers.
    template <typename Draw>
    void DrawShape(bool filled, Draw&& draw);
    void PrepareTextFont(TzmCanvas& canvas) const;
    void MeasureText(const QString& text, int& width, int& height);
    // Loads the other image of a merge into `target` in the member's way.
    template <typename Load>
    void MergeWith(Load&& load);
    void MouseSelect(std::uint8_t mode);
    void SelectMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void SelectMouseMove(TShiftState shift, int x, int y);
    void SelectMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void EndMouseSelect();
    // Runs `work` on the image, or on a cropped copy while UseSelection is True; `mayModify`
    // says whether the work changes the image it gets (it then gets a copy). The control's
    // image and selection are never touched.
    template <typename Work>
    decltype(auto) WithHandedOutImage(bool mayModify, Work&& work);
    // A new empty engine image with the control's ICC and GIF settings.
    std::unique_ptr<TicBitmap> NewBitmap() const;
    // Puts a fully read image in place of the current one.
    void ReplaceImage(std::unique_ptr<TicBitmap> image);
    void Invalidate();
    void SetBarPosition(TzmScrollBar& bar, int position);
    void ScrollChanged();
    void SaveScrollPos();
    void RestoreViewPos();
    void LayoutHorzBar(bool needed, bool verticalShown);
    void LayoutVertBar(bool needed, bool horizontalShown);
    void DoMouseMove(TShiftState shift, int x, int y);
    void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // Captures a rectangle of the desktop (the part on the screen) as the image.
    void CaptureArea(const QRect& area);
    bool PostData(const QString& url, const QString& fileName, const QString& formVarName,
                  const QByteArray& data);

    TzmImageSite* FSite = nullptr;
    QRect FPaintBox;
    TzmScrollBar FHorzBar;
    TzmScrollBar FVertBar;
    std::unique_ptr<TicBitmap> FImage;
    int FClientWidth = 1;
    int FClientHeight = 1;

    bool FMergeTransparent = false;
    TColor FMergeTransparentColor = 0xFFFFFF;
    double FMergeTransparency = 0;
    std::uint8_t FMergeStyle = wmSingle;
    std::int32_t FMergeLeft = 0;
    std::int32_t FMergeTop = 0;
    bool FUseLZW = true;
    std::uint8_t FJPEGQuality = 90;
    TColor FPenColor = 0;
    std::uint8_t FPenMode = pmCopy;
    std::int32_t FPenWidth = 1;
    std::uint8_t FPenStyle = psSolid;
    TColor FBrushColor = 0xFFFFFF;
    std::uint8_t FBrushStyle = bsSolid;
    bool FResample = false;
    // The file size of an image that LoadFromFileForFit decoded reduced, and the reduced size;
    // empty once the image is another.
    struct ReducedDecode {
        std::int32_t fullWidth, fullHeight, width, height;
    };
    std::optional<ReducedDecode> FReducedDecode;
    // FReducedDecode while the image is still the one decoded reduced.
    std::optional<ReducedDecode> ReducedDecodeOfImage() const;
    bool FTextTransparent = false;
    TzmFont FTextFont;
    float FTextAngle = 0;
    TColor FFloodFillColor = 0;
    std::uint8_t FFloodFillStyle = fsSurface;
    bool FMergeReverse = false;
    bool FSelectionVisible = true;
    // Mouse selection: left button held, start and last point in zoomed-view coordinates,
    // and the shape being drawn (0 none, 1 rectangle, 2 ellipse).
    bool FDragging = false;
    QPoint FDragStart;
    QPoint FDragPoint;
    std::uint8_t FSelectMode = 0;
    // The band shown while a mouse selection is dragged, in control coordinates.
    bool FBandShown = false;
    QRect FBand;
    std::vector<TzmOverlayFigure> FOverlay;
    bool FKeepScrollPos = false;
    std::int32_t FSavedHorzPos = 0;
    std::int32_t FSavedVertPos = 0;
    std::int32_t FFilterType = 1;
    QStringList FFormVars;
    double FZoom = 100;
    std::int32_t FZoomedWidth = 0;
    std::int32_t FZoomedHeight = 0;
    TicBitmap FZoomBuffer;
    QPoint FZoomCentre;
    bool FCentrePending = false;
    bool FLayoutBusy = false;
    std::vector<QPoint> FPolygonPoints;
    bool FAutoZoom = false;
    bool FAntialias = false;
    std::uint8_t FTextJustify = tjLeft;
    std::int32_t FReadImageNumber = 1;
    bool FShowScrollBars = true;
    std::int32_t FCurrentTwainDevice = -1;
    bool FWaitForAcquire = true;
    bool FUseTwainInterface = true;
    bool FKeepTwainInterfaceOpen = false;
    bool FShowTwainProgress = false;
    QString FTwainAppName = QStringLiteral("Zimbrel");
    bool FScaleToGray = false;
    bool FDesignMode = false;
    bool FReleaseBMPHandle = true;
    // Scanning helpers (TzmImageTwain.cpp): the connection made on first use (and the device
    // list read again when `relist`), the chosen device opened, an arrived image taken in.
    void EnsureTwain(bool relist = false);
    scan::ScanDevice* TwainDevice();
    void TwainImageReady(const QImage& image);
    std::unique_ptr<scan::Scanner> FTwain;
    bool FTwainCreated = false;
    QString FURLUserName;
    QString FURLPassword;
    bool FUseADF = false;
    bool FTwainMultiImage = false;
    std::int32_t FTwainImagesToRead = 0;
    TicPDF FPdfPages;
    TTifPageList FTifPages;
    std::vector<QPoint> FBezierPoints;
    std::int32_t FBlankTol = 100;
    std::int32_t FPostReturnCode = 0;
    QString FLastFileName;
    QStringList FLostMetadata;
    std::int32_t FScrollSpeed = 1;
    QString FHTTPUserAgent;
    QString FPreviewCaptions[PDS_CaptionCount];
    bool FKeepICCProfile = false;
    TzmMouseHandlers FPaintBoxHandlers;
    // Expires with the control: a mouse selection waiting in the event loop checks it, so the
    // control may be destroyed meanwhile.
    std::shared_ptr<bool> FLifeToken = std::make_shared<bool>(true);
    TzmPrintSettings FPrint;
    TPrintDialog FPrintDialog;
};

}  // namespace pixmoor::imagebox

namespace pixmoor::imagebox {

template <typename Work>
decltype(auto) TzmImage::WithHandedOutImage(bool mayModify, Work&& work) {
    TicBitmap& image = *FImage;
    if (!image.UseSelection() && !mayModify)
        return work(image);
    // Work on a copy: the view keeps showing the untouched image, and nothing has to be put
    // back when the work fails.
    TicBitmap working;
    working.Assign(image);
    if (image.UseSelection()) {
        working.SelMask() = image.SelMask();
        working.SetSelKind(image.SelKind());
        working.SetSelBounds(image.SelX1(), image.SelX2(), image.SelY1(), image.SelY2());
        working.CropToSelection();
    }
    return work(working);
}

}  // namespace pixmoor::imagebox
