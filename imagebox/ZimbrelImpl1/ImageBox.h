#pragma once

// The image box: the automation object behind ProgID "Zimbrel.ImageBox". It owns one image
// control and offers every IImageBox function as a typed member (what the main program calls)
// and through IDispatch by dispatch identifier. Every member returns S_OK, or E_UNEXPECTED
// with an error object (source "Zimbrel.ImageBox", the failure's message) when the work fails;
// an out-parameter that is a text, an object or a variant is cleared first, so it is empty
// after a failure. Events go to one sink at a time.

#include "imagebox/ZimbrelImpl1/IImageBox.h"
#include "imagebox/ZimbrelImpl1/TypeLibraryEnums.h"
#include "imagebox/jpegextra/TFileInfo.h"
#include "imagebox/zmImage/TzmImage.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Dispatch.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/OleFont.h"
#include "platform/com/OlePicture.h"
#include "platform/com/PropertyBag.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

namespace pixmoor::imagebox {

class TzmImageView;

class ImageBox : public com::IDispatch {
public:
    using HRESULT = com::HRESULT;

    ImageBox();
    ~ImageBox() override;
    ImageBox(const ImageBox&) = delete;
    ImageBox& operator=(const ImageBox&) = delete;

    // Creates a box through the class factory: by ProgID "Zimbrel.ImageBox" or its class id.
    static std::shared_ptr<ImageBox> Create();
    // Registers the class with the factory (done when the library loads).
    static void RegisterClass();

    // The image control behind the box.
    TzmImage& Control() { return *FImage; }
    // The window that shows the control, created on first use inside `parent`.
    QWidget* Widget(QWidget* parent = nullptr);

    // The event connection: one sink (an IImageBoxEvents dispatch object) at a time.
    HRESULT Advise(com::DispatchPtr sink, std::uint32_t& cookie);
    HRESULT Unadvise(std::uint32_t cookie);

    // IDispatch over the IImageBox member list.
    std::uint32_t GetTypeInfoCount() const override { return 1; }
    HRESULT GetIDsOfNames(const QStringList& names, std::vector<com::DispId>& ids) override;
    HRESULT Invoke(com::DispId id, std::uint16_t flags, com::DispParams& params,
                   com::Variant* result, com::ExcepInfo* excepInfo, std::uint32_t* argErr) override;

    // Persistence: the component-stream form of the control's stored properties (only those
    // that differ from their defaults), and the property-bag form of the interface's simple
    // read-write properties. The URL credentials are in neither form.
    HRESULT SaveToStream(QByteArray& Value);
    HRESULT LoadFromStream(const QByteArray& Data);
    // LoadFromStream over properties set before: those the stream leaves out (they were at
    // their defaults when it was saved) go back to their defaults.
    HRESULT RestoreFromStream(const QByteArray& Data);
    HRESULT SavePropertyBag(com::PropertyBag& Value);
    HRESULT LoadPropertyBag(const com::PropertyBag& Bag);

    // The members of IImageBox (named Get_/Set_/SetRef_ for property accessors), by family:
    // each family is written and bound in its own ImageBox<Family>.cpp (ImageBoxBindings.h).

    // Image, file, exchange and editing members (ImageBox.cpp).
    HRESULT Clear();
    HRESULT NewImage(std::int32_t NewWidth, std::int32_t NewHeight);
    HRESULT Get_ColorFormat(TxColorFormat& Value);
    HRESULT Set_ColorFormat(TxColorFormat Value);
    HRESULT Get_ImageWidth(std::int32_t& Value);
    HRESULT Get_ImageHeight(std::int32_t& Value);
    HRESULT Get_ImageLoaded(bool& Value);
    HRESULT Get_XPelsPerMeter(std::int32_t& Value);
    HRESULT Set_XPelsPerMeter(std::int32_t Value);
    HRESULT Get_YPelsPerMeter(std::int32_t& Value);
    HRESULT Set_YPelsPerMeter(std::int32_t Value);
    HRESULT Get_XDPI(std::int32_t& Value);
    HRESULT Set_XDPI(std::int32_t Value);
    HRESULT Get_YDPI(std::int32_t& Value);
    HRESULT Set_YDPI(std::int32_t Value);
    HRESULT Get_WasCMYK(bool& Value);
    HRESULT LoadFromFile(const QString& FileName);
    // LoadFromFile for an image that will only be fitted into MaxWidth x MaxHeight (a JPEG may
    // be decoded reduced); FullWidth and FullHeight receive the size of the image in the file.
    // Not a member of the dispatch interface.
    HRESULT LoadFromFileForFit(const QString& FileName, std::int32_t MaxWidth,
                               std::int32_t MaxHeight, std::int32_t& FullWidth,
                               std::int32_t& FullHeight);
    HRESULT SaveToFile(const QString& FileName);
    // The metadata blocks the last SaveToFile could not put into its file, joined by ", ";
    // empty when it took them all. Not a member of the dispatch interface.
    HRESULT Get_LostMetadata(QString& Value);
    // The metadata blocks the image carries, joined by ", ". Not a member of the dispatch
    // interface.
    HRESULT Get_HeldMetadata(QString& Value);
    // BMPHandle put keeping the current image's metadata (for a picture made from it), and a
    // copy of another box's image with all its records. Not members of the dispatch interface.
    HRESULT Set_BMPHandleKeepingMetadata(std::int32_t Value);
    HRESULT AssignImage(ImageBox& Other);
    HRESULT NewFileSize(TxGraphicsFormat Format, std::int32_t& Value);
    HRESULT Get_JPEGQuality(std::int16_t& Value);
    HRESULT Set_JPEGQuality(std::int16_t Value);
    HRESULT Get_BGColor(com::OleColor& Value);
    HRESULT Set_BGColor(com::OleColor Value);
    HRESULT Get_Transparent(bool& Value);
    HRESULT Set_Transparent(bool Value);
    HRESULT Get_UseLZW(bool& Value);
    HRESULT Set_UseLZW(bool Value);
    HRESULT Get_Compression(TxCompression& Value);
    HRESULT Set_Compression(TxCompression Value);
    HRESULT Get_ReadImageNumber(std::int32_t& Value);
    HRESULT Set_ReadImageNumber(std::int32_t Value);
    HRESULT Get_ProgressiveJPEG(bool& Value);
    HRESULT Set_ProgressiveJPEG(bool Value);
    HRESULT Get_JPEGApproxQuality(std::int32_t& Value);
    HRESULT Get_JPEGApproxQualityError(double& Value);
    // Why the JPEG the image was loaded from is damaged; empty when it is whole. A typed call of
    // the main program only: it has no dispatch identifier.
    HRESULT Get_JPEGDamage(QString& Value);
    HRESULT LoadDialog(bool& Value);
    HRESULT Get_LastFileName(QString& Value);
    HRESULT SaveDialog(bool& Value);
    HRESULT ImageCount(const QString& FileName, std::int32_t& Value);
    HRESULT Copy();
    HRESULT Paste();
    HRESULT WriteBinary(TxGraphicsFormat Format, com::Variant& Value);
    HRESULT ReadBinary(TxGraphicsFormat Format, const com::Variant& OLEInput);
    HRESULT Get_BMPHandle(std::int32_t& Value);
    HRESULT Set_BMPHandle(std::int32_t Value);
    HRESULT Get_PictureData(com::Variant& Value);
    HRESULT Get_Picture(com::OlePicturePtr& Value);
    HRESULT Get_ReleaseBMPHandle(bool& Value);
    HRESULT Set_ReleaseBMPHandle(bool Value);
    HRESULT ImageCountBinary(TxGraphicsFormat Format, const com::Variant& OLEInput,
                             std::int32_t& Value);
    HRESULT LoadFromURL(const QString& URL);
    HRESULT PostImage(const QString& URL, const QString& FileName, const QString& FormVarName,
                      TxGraphicsFormat FileType, bool& Value);
    HRESULT AddFormVar(const QString& Name, const QString& Value);
    HRESULT Get_URLUserName(QString& Value);
    HRESULT Set_URLUserName(const QString& Value);
    HRESULT Get_URLPassword(QString& Value);
    HRESULT Set_URLPassword(const QString& Value);
    HRESULT Get_PostReturnCode(std::int32_t& Value);
    HRESULT Get_HTTPUserAgent(QString& Value);
    HRESULT Set_HTTPUserAgent(const QString& Value);
    HRESULT CaptureWindow(std::int32_t HWnd);
    HRESULT CaptureScreen();
    HRESULT Brightness(std::int32_t Value, bool DoRed, bool DoGreen, bool DoBlue);
    HRESULT Contrast(std::int32_t Value, bool DoRed, bool DoGreen, bool DoBlue);
    HRESULT Sharpen();
    HRESULT SharpenBy(std::int32_t Value);
    HRESULT Blur();
    HRESULT BlurBy(std::int32_t Value);
    HRESULT ReduceRedEye();
    HRESULT Get_ColorCount(com::OleColor Color, std::int32_t& Value);
    HRESULT Invert();
    HRESULT Get_IsBlank(bool& Value);
    HRESULT Get_BlankTol(std::int32_t& Value);
    HRESULT Set_BlankTol(std::int32_t Value);
    HRESULT Flip(TxFlipMode FlipMode);
    HRESULT Crop(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    HRESULT Rotate(float Angle);
    HRESULT ResizeImage(std::int32_t NewWidth, std::int32_t NewHeight);
    HRESULT Get_Resample(bool& Value);
    HRESULT Set_Resample(bool Value);
    HRESULT ScaleImage(float ScalePercent);
    HRESULT Get_FilterType(std::int32_t& Value);
    HRESULT Set_FilterType(std::int32_t Value);
    HRESULT AutoScale(bool& Value);
    HRESULT ResizeFit(std::int32_t MaxWidth, std::int32_t MaxHeight, bool& Value);
    HRESULT MergeFile(const QString& MergeImageFile);
    HRESULT MergeBinary(TxGraphicsFormat Format, const com::Variant& MergeImageBin);
    HRESULT Get_MergeTransparent(bool& Value);
    HRESULT Set_MergeTransparent(bool Value);
    HRESULT Get_MergeTransparentColor(com::OleColor& Value);
    HRESULT Set_MergeTransparentColor(com::OleColor Value);
    HRESULT Get_MergeTransparency(double& Value);
    HRESULT Set_MergeTransparency(double Value);
    HRESULT Get_MergeStyle(TxWMStyle& Value);
    HRESULT Set_MergeStyle(TxWMStyle Value);
    HRESULT Get_MergeLeft(std::int32_t& Value);
    HRESULT Set_MergeLeft(std::int32_t Value);
    HRESULT Get_MergeTop(std::int32_t& Value);
    HRESULT Set_MergeTop(std::int32_t Value);
    HRESULT Get_MergeReverse(bool& Value);
    HRESULT Set_MergeReverse(bool Value);
    HRESULT MergeHandle(std::int32_t Handle);

    // Drawing, text, view, selection and window members (ImageBoxDrawing.cpp).
    HRESULT Get_PenColor(com::OleColor& Value);
    HRESULT Set_PenColor(com::OleColor Value);
    HRESULT Get_PenMode(TxPenMode& Value);
    HRESULT Set_PenMode(TxPenMode Value);
    HRESULT Get_PenWidth(std::int32_t& Value);
    HRESULT Set_PenWidth(std::int32_t Value);
    HRESULT Get_PenStyle(TxPenStyle& Value);
    HRESULT Set_PenStyle(TxPenStyle Value);
    HRESULT Get_BrushColor(com::OleColor& Value);
    HRESULT Set_BrushColor(com::OleColor Value);
    HRESULT Get_BrushStyle(TxBrushStyle& Value);
    HRESULT Set_BrushStyle(TxBrushStyle Value);
    HRESULT Get_PixelColor(std::int32_t X, std::int32_t Y, com::OleColor& Value);
    HRESULT Set_PixelColor(std::int32_t X, std::int32_t Y, com::OleColor Value);
    HRESULT Get_FloodFillStyle(TxFloodFillStyle& Value);
    HRESULT Set_FloodFillStyle(TxFloodFillStyle Value);
    HRESULT Get_FloodFillColor(com::OleColor& Value);
    HRESULT Set_FloodFillColor(com::OleColor Value);
    HRESULT FloodFill(std::int32_t X, std::int32_t Y);
    HRESULT Get_Antialias(bool& Value);
    HRESULT Set_Antialias(bool Value);
    HRESULT Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    HRESULT Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    HRESULT DrawLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    HRESULT Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                std::int32_t Y3, std::int32_t X4, std::int32_t Y4);
    HRESULT Chord(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                  std::int32_t X3, std::int32_t Y3, std::int32_t X4, std::int32_t Y4);
    HRESULT RoundRect(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                      std::int32_t X3, std::int32_t Y3);
    HRESULT Pie(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                std::int32_t Y3, std::int32_t X4, std::int32_t Y4);
    HRESULT PointAdd(std::int32_t X, std::int32_t Y);
    HRESULT Polygon();
    HRESULT Arc3XY(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                   std::int32_t X3, std::int32_t Y3);
    HRESULT CircleCR(std::int32_t X, std::int32_t Y, std::int32_t R);
    HRESULT Circle3XY(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                      std::int32_t X3, std::int32_t Y3);
    HRESULT BezierPointAdd(std::int32_t X, std::int32_t Y);
    HRESULT PolyBezier();
    HRESULT DrawText(std::int32_t X, std::int32_t Y, const QString& TextString);
    HRESULT Get_TextFont(com::OleFontPtr& Value);
    HRESULT Set_TextFont(com::OleFontPtr Value);
    HRESULT SetRef_TextFont(com::OleFontPtr Value);
    HRESULT Get_TextTransparent(bool& Value);
    HRESULT Set_TextTransparent(bool Value);
    HRESULT Get_TextAngle(float& Value);
    HRESULT Set_TextAngle(float Value);
    HRESULT Get_TextWidth(const QString& TextString, std::int32_t& Value);
    HRESULT Get_TextHeight(const QString& TextString, std::int32_t& Value);
    HRESULT Get_TextJustify(TxTextJustify& Value);
    HRESULT Set_TextJustify(TxTextJustify Value);
    HRESULT Get_HasScrollBarHoriz(bool& Value);
    HRESULT Get_HasScrollBarVert(bool& Value);
    HRESULT Get_ScrollBarHorizWidth(std::int32_t& Value);
    HRESULT Get_ScrollBarVertHeight(std::int32_t& Value);
    HRESULT Get_ScrollBarHorizPos(std::int32_t& Value);
    HRESULT Set_ScrollBarHorizPos(std::int32_t Value);
    HRESULT Get_ScrollBarVertPos(std::int32_t& Value);
    HRESULT Set_ScrollBarVertPos(std::int32_t Value);
    HRESULT Get_KeepScrollPos(bool& Value);
    HRESULT Set_KeepScrollPos(bool Value);
    HRESULT Get_Zoom(double& Value);
    HRESULT Set_Zoom(double Value);
    HRESULT Get_ZoomedWidth(std::int32_t& Value);
    HRESULT Get_ZoomedHeight(std::int32_t& Value);
    HRESULT Get_AutoZoom(bool& Value);
    HRESULT Set_AutoZoom(bool Value);
    HRESULT Get_ShowScrollBars(bool& Value);
    HRESULT Set_ShowScrollBars(bool Value);
    HRESULT Get_ScaleToGray(bool& Value);
    HRESULT Set_ScaleToGray(bool Value);
    HRESULT ZoomToSelection();
    HRESULT AddCursor(std::int16_t Index, const QString& FileName);
    HRESULT Get_ScrollSpeed(std::int32_t& Value);
    HRESULT Set_ScrollSpeed(std::int32_t Value);
    HRESULT Redraw();
    HRESULT SelectRectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    HRESULT Get_UseSelection(bool& Value);
    HRESULT Set_UseSelection(bool Value);
    HRESULT CancelSelection();
    HRESULT CropToSelection();
    HRESULT Get_SelectionVisible(bool& Value);
    HRESULT Set_SelectionVisible(bool Value);
    HRESULT SelectEllipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    HRESULT MouseSelectRectangle();
    HRESULT MouseSelectEllipse();
    HRESULT Get_SelectionType(TxSelectionType& Value);
    HRESULT GetSelectionCoords(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                               std::int32_t& Y2);
    HRESULT Get_SelectionX1(std::int32_t& Value);
    HRESULT Get_SelectionY1(std::int32_t& Value);
    HRESULT Get_SelectionX2(std::int32_t& Value);
    HRESULT Get_SelectionY2(std::int32_t& Value);
    HRESULT Get_DoubleBuffered(bool& Value);
    HRESULT Set_DoubleBuffered(bool Value);
    HRESULT Get_AlignDisabled(bool& Value);
    HRESULT Get_VisibleDockClientCount(std::int32_t& Value);
    HRESULT DrawTextBiDiModeFlagsReadingOnly(std::int32_t& Value);
    HRESULT Get_Enabled(bool& Value);
    HRESULT Set_Enabled(bool Value);
    HRESULT InitiateAction();
    HRESULT IsRightToLeft(bool& Value);
    HRESULT UseRightToLeftReading(bool& Value);
    HRESULT UseRightToLeftScrollBar(bool& Value);
    HRESULT Get_Visible(bool& Value);
    HRESULT Set_Visible(bool Value);
    HRESULT Get_Cursor(std::int16_t& Value);
    HRESULT Set_Cursor(std::int16_t Value);
    HRESULT Get_HelpType(TxHelpType& Value);
    HRESULT Set_HelpType(TxHelpType Value);
    HRESULT Get_HelpKeyword(QString& Value);
    HRESULT Set_HelpKeyword(const QString& Value);
    HRESULT SetSubComponent(bool IsSubComponent);
    // Shows the control's About form modally, over the box's window when it has one.
    HRESULT AboutBox();
    // For the program's own callers, not a member of IImageBox: Rectangle drawn on the view's
    // overlay instead of into the image (drawn again with the same bounds and pen style, it
    // goes), and the whole overlay removed.
    HRESULT OverlayRectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    HRESULT ClearOverlay();

    // Printing members and the captions of the Print Preview dialog (ImageBoxPrint.cpp).
    HRESULT PrintImage(std::int32_t& Value);
    HRESULT Get_PrintOrientation(TxPrinterOrientation& Value);
    HRESULT Set_PrintOrientation(TxPrinterOrientation Value);
    HRESULT Get_PrintLeft(double& Value);
    HRESULT Set_PrintLeft(double Value);
    HRESULT Get_PrintTop(double& Value);
    HRESULT Set_PrintTop(double Value);
    HRESULT Get_PrinterIndex(std::int32_t& Value);
    HRESULT Set_PrinterIndex(std::int32_t Value);
    HRESULT Get_PrintUnits(TxPrintUnits& Value);
    HRESULT Set_PrintUnits(TxPrintUnits Value);
    HRESULT Get_UsePrintDialog(bool& Value);
    HRESULT Set_UsePrintDialog(bool Value);
    HRESULT Get_PrintCopies(std::int32_t& Value);
    HRESULT Set_PrintCopies(std::int32_t Value);
    HRESULT Get_PrintScale(double& Value);
    HRESULT Set_PrintScale(double Value);
    HRESULT Get_PrintFit(bool& Value);
    HRESULT Set_PrintFit(bool Value);
    HRESULT Get_PrintCentre(bool& Value);
    HRESULT Set_PrintCentre(bool Value);
    HRESULT Get_PrintTitle(QString& Value);
    HRESULT Set_PrintTitle(const QString& Value);
    HRESULT Get_PrintPaperSize(std::int32_t& Value);
    HRESULT Set_PrintPaperSize(std::int32_t Value);
    HRESULT Get_PrinterCount(std::int32_t& Value);
    HRESULT Get_PrinterName(std::int32_t Index, QString& Value);
    HRESULT SelectPrinterByName(const QString& Name, bool& Value);
    HRESULT Get_PrintPaperSource(std::int32_t& Value);
    HRESULT Set_PrintPaperSource(std::int32_t Value);
    // PDS_Title ... PDS_Cancel: the texts are read and written as they are.
    template <TzmImage::TPreviewCaption Which>
    HRESULT Get_PDS(QString& Value) {
        return Guard([&] { Value = FImage->PreviewCaption(Which); });
    }
    template <TzmImage::TPreviewCaption Which>
    HRESULT Set_PDS(const QString& Value) {
        return Guard([&] { FImage->SetPreviewCaption(Which, Value); });
    }

    // File Info, Exif and ICC members and metadata in files (ImageBoxMetaData.cpp). The File
    // Info text and date fields and the two lists are member templates over the field
    // (defined below the class); ImageBoxMetaData.cpp binds each field's instance to its name.
    HRESULT Get_HasFileInfo(bool& Value);
    template <TFileInfo::TextField Field>
    HRESULT Get_FFO_Text(QString& Value);
    template <TFileInfo::TextField Field>
    HRESULT Set_FFO_Text(const QString& Value);
    HRESULT Get_FFO_ImageURL(QString& Value);
    HRESULT Set_FFO_ImageURL(const QString& Value);
    HRESULT Get_FFO_Urgency(std::int32_t& Value);
    HRESULT Set_FFO_Urgency(std::int32_t Value);
    template <TFileInfo::DateField Field>
    HRESULT Get_FFO_Date(com::Date& Value);
    template <TFileInfo::DateField Field>
    HRESULT Set_FFO_Date(com::Date Value);
    HRESULT Get_FFO_CopyrightFlag(bool& Value);
    HRESULT Set_FFO_CopyrightFlag(bool Value);
    template <TFileInfo::ListField List>
    HRESULT Get_FFO_ListItem(std::int32_t Index, QString& Value);
    template <TFileInfo::ListField List>
    HRESULT Set_FFO_ListItem(std::int32_t Index, const QString& Value);
    template <TFileInfo::ListField List>
    HRESULT Get_FFO_ListCount(std::int32_t& Value);
    template <TFileInfo::ListField List>
    HRESULT FFO_ListAdd(const QString& Item, std::int32_t& Value);
    template <TFileInfo::ListField List>
    HRESULT FFO_ListDelete(std::int32_t Index);
    template <TFileInfo::ListField List>
    HRESULT FFO_ListClear();
    template <TFileInfo::ListField List>
    HRESULT FFO_ListInsert(std::int32_t Index, const QString& Item);
    HRESULT FFO_Clear();
    HRESULT FFO_Save(const QString& FileName);
    HRESULT FFO_Load(const QString& FileName);
    HRESULT Get_ExifValueByIndex(std::int32_t Index, QString& Value);
    HRESULT Get_ExifValueByName(const QString& Name, QString& Value);
    HRESULT Get_ExifName(std::int32_t Index, QString& Value);
    HRESULT ExifClear();
    HRESULT Get_ExifCount(std::int32_t& Value);
    HRESULT ExifDelete(const QString& Name, bool& Value);
    HRESULT ExifSetAttribute(const QString& Name, const QString& Value, bool& Result);
    HRESULT Get_ExifConvertUTF8(bool& Value);
    HRESULT Set_ExifConvertUTF8(bool Value);
    HRESULT RationalToReal(const QString& Value, double& Result);
    HRESULT ExifDateToString(com::Date Value, QString& Result);
    HRESULT ExifStringToDate(const QString& Value, com::Date& Result);
    HRESULT ExifAttributeName(std::int32_t Tag, QString& Value);
    HRESULT ExifDataCount(const QString& Name, std::int32_t& Value);
    HRESULT ExifDataType(const QString& Name, std::int32_t& Value);
    HRESULT OverwriteMetaData(const QString& FileName);
    HRESULT Get_KeepICCProfile(bool& Value);
    HRESULT Set_KeepICCProfile(bool Value);
    HRESULT Get_HasICCProfile(bool& Value);
    HRESULT ClearICCProfile();
    HRESULT ReadMetaData(const QString& FileName);
    // For the program's own callers, not a member of IImageBox: the Exif and File Info of a
    // TIFF file's first page, or the File Info of a PSD file, rewritten from the image's
    // records, every page, layer and pixel kept.
    HRESULT WriteMetaData(const QString& FileName);

    // Multi-page TIFF and PDF members (ImageBoxPages.cpp).
    HRESULT InsertTIF(const QString& Source, const QString& Dest, std::int32_t Page);
    HRESULT AddToTIF(std::int32_t Page);
    HRESULT WriteTIF(const QString& FileName);
    HRESULT ClearTIF();
    HRESULT DeleteTIF(const QString& Source, const QString& Dest, std::int32_t First,
                      std::int32_t Count);
    HRESULT AddToPDF(std::int32_t Page);
    HRESULT WritePDF(const QString& FileName);
    HRESULT ClearPDF();
    HRESULT InsertPDF(const QString& Source, const QString& Dest, std::int32_t Page);

    // Scanning members (ImageBoxTwain.cpp).
    HRESULT Acquire();
    HRESULT Get_TwainDeviceCount(std::int32_t& Value);
    HRESULT Get_TwainDeviceName(std::int32_t Index, QString& Value);
    HRESULT Get_CurrentTwainDevice(std::int32_t& Value);
    HRESULT Set_CurrentTwainDevice(std::int32_t Value);
    HRESULT SelectTwainDevice(bool& Value);
    HRESULT Get_TwainConnected(bool& Value);
    HRESULT Get_TwainUnits(TxTwainUnits& Value);
    HRESULT Set_TwainUnits(TxTwainUnits Value);
    HRESULT Get_TwainUnitsAllowed(TxTwainUnits UnitType, bool& Value);
    HRESULT Get_TwainPixelType(TxPixelType& Value);
    HRESULT Set_TwainPixelType(TxPixelType Value);
    HRESULT Get_TwainPixelTypeAllowed(TxPixelType PixType, bool& Value);
    HRESULT Get_TwainResolution(double& Value);
    HRESULT Set_TwainResolution(double Value);
    HRESULT Get_TwainResMin(double& Value);
    HRESULT Get_TwainResMax(double& Value);
    HRESULT Get_TwainResStep(double& Value);
    HRESULT Get_TwainLeft(double& Value);
    HRESULT Set_TwainLeft(double Value);
    HRESULT Get_TwainTop(double& Value);
    HRESULT Set_TwainTop(double Value);
    HRESULT Get_TwainRight(double& Value);
    HRESULT Set_TwainRight(double Value);
    HRESULT Get_TwainBottom(double& Value);
    HRESULT Set_TwainBottom(double Value);
    HRESULT Get_WaitForAcquire(bool& Value);
    HRESULT Set_WaitForAcquire(bool Value);
    HRESULT Get_UseTwainInterface(bool& Value);
    HRESULT Set_UseTwainInterface(bool Value);
    HRESULT Get_ShowTwainProgress(bool& Value);
    HRESULT Set_ShowTwainProgress(bool Value);
    HRESULT Get_CanDisableTwainInterface(bool& Value);
    HRESULT Get_TwainBusy(bool& Value);
    HRESULT Get_XTwainResolution(double& Value);
    HRESULT Set_XTwainResolution(double Value);
    HRESULT Get_XTwainResMin(double& Value);
    HRESULT Get_XTwainResMax(double& Value);
    HRESULT Get_XTwainResStep(double& Value);
    HRESULT Get_YTwainResolution(double& Value);
    HRESULT Set_YTwainResolution(double Value);
    HRESULT Get_YTwainResMin(double& Value);
    HRESULT Get_YTwainResMax(double& Value);
    HRESULT Get_YTwainResStep(double& Value);
    HRESULT SetTwainLayout(double Left, double Right, double Top, double Bottom);
    HRESULT Get_TwainAppName(QString& Value);
    HRESULT Set_TwainAppName(const QString& Value);
    HRESULT Get_TwainAutoDeskew(bool& Value);
    HRESULT Set_TwainAutoDeskew(bool Value);
    HRESULT Get_TwainContrast(double& Value);
    HRESULT Set_TwainContrast(double Value);
    HRESULT Get_TwainContrastMin(double& Value);
    HRESULT Get_TwainContrastMax(double& Value);
    HRESULT Get_TwainContrastStep(double& Value);
    HRESULT Get_TwainBrightness(double& Value);
    HRESULT Set_TwainBrightness(double Value);
    HRESULT Get_TwainBrightnessMin(double& Value);
    HRESULT Get_TwainBrightnessMax(double& Value);
    HRESULT Get_TwainBrightnessStep(double& Value);
    HRESULT Get_TwainAutoBright(bool& Value);
    HRESULT Set_TwainAutoBright(bool Value);
    HRESULT Get_HasADF(bool& Value);
    HRESULT Get_UseADF(bool& Value);
    HRESULT Set_UseADF(bool Value);
    HRESULT Get_TwainMultiImage(bool& Value);
    HRESULT Set_TwainMultiImage(bool Value);
    HRESULT Get_TwainPageCount(std::int32_t& Value);
    HRESULT Get_TwainImagesToRead(std::int32_t& Value);
    HRESULT Set_TwainImagesToRead(std::int32_t Value);
    HRESULT Get_TwainDuplexSupported(std::int32_t& Value);
    HRESULT Get_TwainDuplexEnabled(bool& Value);
    HRESULT Set_TwainDuplexEnabled(bool Value);
    HRESULT Get_TwainThreshold(double& Value);
    HRESULT Set_TwainThreshold(double Value);
    HRESULT Get_TwainMaxWidth(double& Value);
    HRESULT Get_TwainMaxHeight(double& Value);
    HRESULT UnloadTwain();
    HRESULT Get_ADFLoaded(bool& Value);
    HRESULT Get_KeepTwainInterfaceOpen(bool& Value);
    HRESULT Set_KeepTwainInterfaceOpen(bool Value);
    HRESULT Get_TwainFileFormat(TxTwainFileFormat& Value);
    HRESULT Set_TwainFileFormat(TxTwainFileFormat Value);
    HRESULT Get_TwainFileFormatAllowed(TxTwainFileFormat FileType, bool& Value);
    HRESULT Get_TwainFileTransferSupported(bool& Value);
    HRESULT AcquireToFile(const QString& FileName);

private:
    // The state of the control's window that the window members read and write.
    struct WindowFields {
        bool DoubleBuffered = false;
        bool Enabled = true;
        bool Visible = true;
        std::int16_t Cursor = 0;
        std::uint8_t HelpType = htContext;
        QString HelpKeyword;
        bool IsSubComponent = false;
        int ActionUpdates = 0;
    };

    template <typename Work>
    HRESULT Guard(Work&& work);
    static QString Ansi(const QString& text);
    static com::Variant BytesOut(const QByteArray& bytes);
    static QByteArray BytesIn(const com::Variant& value);
    void InitializeControl();
    HRESULT LoadStream(const QByteArray& Data, bool defaultsForMissing);
    com::OleFontPtr TextFontObject();
    void BindTextFont(com::OleFontPtr font);
    void FontToControl();

    std::unique_ptr<TzmImage> FImage;
    QPointer<TzmImageView> FView;
    com::SingleConnectionPoint FEvents;
    com::OleFontPtr FTextFont;
    int FTextFontKey = 0;
    WindowFields FWindow;
};

using ImageBoxPtr = std::shared_ptr<ImageBox>;

// Runs a member's work under the failure convention: S_OK, or the failure's HRESULT with an
// error object of IImageBox.
template <typename Work>
ImageBox::HRESULT ImageBox::Guard(Work&& work) {
    return com::guardedCall(QString::fromLatin1(kIImageBoxId),
                            QString::fromLatin1(kImageBoxErrorSource), std::forward<Work>(work));
}

// The File Info members over a field or list; every out-text is cleared first.
template <TFileInfo::TextField Field>
ImageBox::HRESULT ImageBox::Get_FFO_Text(QString& Value) {
    Value = {};
    return Guard([&] { Value = FImage->FFO_Text(Field); });
}

template <TFileInfo::TextField Field>
ImageBox::HRESULT ImageBox::Set_FFO_Text(const QString& Value) {
    return Guard([&] { FImage->SetFFO_Text(Field, Value); });
}

template <TFileInfo::DateField Field>
ImageBox::HRESULT ImageBox::Get_FFO_Date(com::Date& Value) {
    return Guard([&] { Value = com::Date{FImage->FFO_Date(Field)}; });
}

template <TFileInfo::DateField Field>
ImageBox::HRESULT ImageBox::Set_FFO_Date(com::Date Value) {
    return Guard([&] { FImage->SetFFO_Date(Field, Value.Value); });
}

template <TFileInfo::ListField List>
ImageBox::HRESULT ImageBox::Get_FFO_ListItem(std::int32_t Index, QString& Value) {
    Value = {};
    return Guard([&] { Value = FImage->FFO_ListItem(List, Index); });
}

template <TFileInfo::ListField List>
ImageBox::HRESULT ImageBox::Set_FFO_ListItem(std::int32_t Index, const QString& Value) {
    return Guard([&] { FImage->SetFFO_ListItem(List, Index, Value); });
}

template <TFileInfo::ListField List>
ImageBox::HRESULT ImageBox::Get_FFO_ListCount(std::int32_t& Value) {
    return Guard([&] { Value = FImage->FFO_ListCount(List); });
}

template <TFileInfo::ListField List>
ImageBox::HRESULT ImageBox::FFO_ListAdd(const QString& Item, std::int32_t& Value) {
    return Guard([&] { Value = FImage->FFO_ListAdd(List, Item); });
}

template <TFileInfo::ListField List>
ImageBox::HRESULT ImageBox::FFO_ListDelete(std::int32_t Index) {
    return Guard([&] { FImage->FFO_ListDelete(List, Index); });
}

template <TFileInfo::ListField List>
ImageBox::HRESULT ImageBox::FFO_ListClear() {
    return Guard([&] { FImage->FFO_ListClear(List); });
}

template <TFileInfo::ListField List>
ImageBox::HRESULT ImageBox::FFO_ListInsert(std::int32_t Index, const QString& Item) {
    return Guard([&] { FImage->FFO_ListInsert(List, Index, Item); });
}

}  // namespace pixmoor::imagebox
