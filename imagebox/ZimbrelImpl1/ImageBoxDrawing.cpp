// The drawing, text, view, selection and window members of the image box.
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "imagebox/ZimbrelImpl1/ImageBoxBindings.h"
#include "imagebox/zmImage/TzmAboutForm.h"
#include "imagebox/zmImage/TzmImageView.h"

namespace pixmoor::imagebox {

using namespace com;

// Carries the image box's drawing, text, view, selection and window calls from the dispatch table
// to the objects that hold the state. Each member does its work in a lambda given to Guard and
// returns Guard's HRESULT, so results leave through reference parameters. Most members forward to
// FImage, turning colors into or out of OleColor and many enums through EnumToHost or EnumFromHost
// on the way; the window members read and write fields of FWindow, and a few answer with a
// constant. The function at the end pairs these members with their dispatch names, so a member's
// name, signature and row there must change together.
HRESULT ImageBox::Get_PenColor(com::OleColor& Value) {
    return Guard([&] { Value = com::OleColor{FImage->PenColor()}; });
}

// OleColor is a wrapper around the color number. The put unwraps it with .Value and the get wraps
// FImage's number again, so no color is translated at this level and any special color code
// reaches FImage as given.
HRESULT ImageBox::Set_PenColor(com::OleColor Value) {
    return Guard([&] { FImage->SetPenColor(Value.Value); });
}

// Two number sets meet here: FImage's own pen mode and the host's TxPenMode. The mode is narrowed
// to a byte, mapped by EnumToHost and then cast to the host type. Set_PenMode goes the other way
// through EnumFromHost, so both directions must stay in step or a value read and written back
// would change the mode.
HRESULT ImageBox::Get_PenMode(TxPenMode& Value) {
    return Guard([&] { Value = TxPenMode(EnumToHost(std::uint8_t(FImage->PenMode()), false)); });
}

HRESULT ImageBox::Set_PenMode(TxPenMode Value) {
    return Guard([&] { FImage->SetPenMode(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_PenWidth(std::int32_t& Value) {
    return Guard([&] { Value = FImage->PenWidth(); });
}

// No range check is made at this level: zero and negative widths go on to FImage unchanged.
HRESULT ImageBox::Set_PenWidth(std::int32_t Value) {
    return Guard([&] { FImage->SetPenWidth(Value); });
}

HRESULT ImageBox::Get_PenStyle(TxPenStyle& Value) {
    return Guard([&] { Value = TxPenStyle(EnumToHost(std::uint8_t(FImage->PenStyle()), false)); });
}

// EnumFromHost takes the host enum itself and its result goes straight to FImage, so no cast is
// needed here, while the get has to cast both before and after its mapping.
HRESULT ImageBox::Set_PenStyle(TxPenStyle Value) {
    return Guard([&] { FImage->SetPenStyle(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_BrushColor(com::OleColor& Value) {
    return Guard([&] { Value = com::OleColor{FImage->BrushColor()}; });
}

HRESULT ImageBox::Set_BrushColor(com::OleColor Value) {
    return Guard([&] { FImage->SetBrushColor(Value.Value); });
}

HRESULT ImageBox::Get_BrushStyle(TxBrushStyle& Value) {
    return Guard(
        [&] { Value = TxBrushStyle(EnumToHost(std::uint8_t(FImage->BrushStyle()), false)); });
}

HRESULT ImageBox::Set_BrushStyle(TxBrushStyle Value) {
    return Guard([&] { FImage->SetBrushStyle(EnumFromHost(Value)); });
}

// A property with arguments: the dispatch caller gives X and Y, and the color comes back through
// the last parameter. The coordinates are not compared with the image size here, so what a point
// outside the image gives is decided by FImage.
HRESULT ImageBox::Get_PixelColor(std::int32_t X, std::int32_t Y, com::OleColor& Value) {
    return Guard([&] { Value = com::OleColor{FImage->PixelColor(X, Y)}; });
}

// The new color comes after the two index arguments, as a property put passes its value last. Keep
// that order if another index is added.
HRESULT ImageBox::Set_PixelColor(std::int32_t X, std::int32_t Y, com::OleColor Value) {
    return Guard([&] { FImage->SetPixelColor(X, Y, Value.Value); });
}

HRESULT ImageBox::Get_FloodFillStyle(TxFloodFillStyle& Value) {
    return Guard([&] {
        Value = TxFloodFillStyle(EnumToHost(std::uint8_t(FImage->FloodFillStyle()), false));
    });
}

// Sets state for later fills and fills nothing itself; the fill happens in FloodFill.
HRESULT ImageBox::Set_FloodFillStyle(TxFloodFillStyle Value) {
    return Guard([&] { FImage->SetFloodFillStyle(EnumFromHost(Value)); });
}

HRESULT ImageBox::Get_FloodFillColor(com::OleColor& Value) {
    return Guard([&] { Value = com::OleColor{FImage->FloodFillColor()}; });
}

HRESULT ImageBox::Set_FloodFillColor(com::OleColor Value) {
    return Guard([&] { FImage->SetFloodFillColor(Value.Value); });
}

// Takes just the starting point. The fill color and style are not arguments but properties of
// FImage, so a caller sets FloodFillColor and FloodFillStyle before this call, not after it.
HRESULT ImageBox::FloodFill(std::int32_t X, std::int32_t Y) {
    return Guard([&] { FImage->FloodFill(X, Y); });
}

HRESULT ImageBox::Get_Antialias(bool& Value) {
    return Guard([&] { Value = FImage->Antialias(); });
}

HRESULT ImageBox::Set_Antialias(bool Value) {
    return Guard([&] { FImage->SetAntialias(Value); });
}

// The corners are passed on in the order given. They are neither sorted nor clipped here, so a
// call with X1 greater than X2 reaches FImage in that form.
HRESULT ImageBox::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    return Guard([&] { FImage->Rectangle(X1, Y1, X2, Y2); });
}

HRESULT ImageBox::Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    return Guard([&] { FImage->Ellipse(X1, Y1, X2, Y2); });
}

HRESULT ImageBox::DrawLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    return Guard([&] { FImage->DrawLine(X1, Y1, X2, Y2); });
}

// The eight numbers are four X, Y pairs and must stay in this order. They all have the same type,
// so the compiler would accept two swapped arguments without a word.
HRESULT ImageBox::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                      std::int32_t X3, std::int32_t Y3, std::int32_t X4, std::int32_t Y4) {
    return Guard([&] { FImage->Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

HRESULT ImageBox::Chord(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                        std::int32_t X3, std::int32_t Y3, std::int32_t X4, std::int32_t Y4) {
    return Guard([&] { FImage->Chord(X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

HRESULT ImageBox::RoundRect(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                            std::int32_t X3, std::int32_t Y3) {
    return Guard([&] { FImage->RoundRect(X1, Y1, X2, Y2, X3, Y3); });
}

HRESULT ImageBox::Pie(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                      std::int32_t X3, std::int32_t Y3, std::int32_t X4, std::int32_t Y4) {
    return Guard([&] { FImage->Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

// Hands one point to FImage and draws nothing at this level. A triangle, for example, takes three
// PointAdd calls followed by one Polygon call.
HRESULT ImageBox::PointAdd(std::int32_t X, std::int32_t Y) {
    return Guard([&] { FImage->PointAdd(X, Y); });
}

// Has no coordinates of its own, so the corners must have been given through PointAdd beforehand.
// The number of points is not checked here.
HRESULT ImageBox::Polygon() {
    return Guard([&] { FImage->Polygon(); });
}

HRESULT ImageBox::Arc3XY(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                         std::int32_t X3, std::int32_t Y3) {
    return Guard([&] { FImage->Arc3XY(X1, Y1, X2, Y2, X3, Y3); });
}

// R is passed on unchecked, so a zero or negative value is left to FImage.
HRESULT ImageBox::CircleCR(std::int32_t X, std::int32_t Y, std::int32_t R) {
    return Guard([&] { FImage->CircleCR(X, Y, R); });
}

HRESULT ImageBox::Circle3XY(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                            std::int32_t X3, std::int32_t Y3) {
    return Guard([&] { FImage->Circle3XY(X1, Y1, X2, Y2, X3, Y3); });
}

// Goes to a different FImage method than PointAdd does, so points meant for PolyBezier must be
// added here and those for Polygon there.
HRESULT ImageBox::BezierPointAdd(std::int32_t X, std::int32_t Y) {
    return Guard([&] { FImage->BezierPointAdd(X, Y); });
}

// Like Polygon, it relies on earlier calls for its points, in this case those of BezierPointAdd.
// No check on how many were added is made here.
HRESULT ImageBox::PolyBezier() {
    return Guard([&] { FImage->PolyBezier(); });
}

// The text goes on as a QString, without the Ansi step that AddCursor applies to its file name.
HRESULT ImageBox::DrawText(std::int32_t X, std::int32_t Y, const QString& TextString) {
    return Guard([&] { FImage->DrawText(X, Y, TextString); });
}

// The font is handed out as a font object, which comes from the image box's own TextFontObject and
// not from a plain FImage property as the other text settings do.
HRESULT ImageBox::Get_TextFont(com::OleFontPtr& Value) {
    return Guard([&] { Value = TextFontObject(); });
}

// Value is this call's own pointer, taken by value, so it can be moved on to BindTextFont without
// another reference being counted. After the move it must not be used again.
HRESULT ImageBox::Set_TextFont(com::OleFontPtr Value) {
    return Guard([&] { BindTextFont(std::move(Value)); });
}

// Automation hosts can assign an object property either by value or by reference, and the two
// arrive as different kinds of call. Both end in BindTextFont, so the font is bound the same way
// whichever form the host uses; a change to one should be made in the other.
HRESULT ImageBox::SetRef_TextFont(com::OleFontPtr Value) {
    return Guard([&] { BindTextFont(std::move(Value)); });
}

HRESULT ImageBox::Get_TextTransparent(bool& Value) {
    return Guard([&] { Value = FImage->TextTransparent(); });
}

HRESULT ImageBox::Set_TextTransparent(bool Value) {
    return Guard([&] { FImage->SetTextTransparent(Value); });
}

HRESULT ImageBox::Get_TextAngle(float& Value) {
    return Guard([&] { Value = FImage->TextAngle(); });
}

HRESULT ImageBox::Set_TextAngle(float Value) {
    return Guard([&] { FImage->SetTextAngle(Value); });
}

// Measures a string given by the caller, so it is a property with an argument and has no put. The
// result is FImage's answer at the time of the call; nothing is cached here, so ask again after
// changing the font.
HRESULT ImageBox::Get_TextWidth(const QString& TextString, std::int32_t& Value) {
    return Guard([&] { Value = FImage->TextWidth(TextString); });
}

HRESULT ImageBox::Get_TextHeight(const QString& TextString, std::int32_t& Value) {
    return Guard([&] { Value = FImage->TextHeight(TextString); });
}

HRESULT ImageBox::Get_TextJustify(TxTextJustify& Value) {
    return Guard(
        [&] { Value = TxTextJustify(EnumToHost(std::uint8_t(FImage->TextJustify()), false)); });
}

// The host's value passes through EnumFromHost before FImage sees it, the reverse of the mapping
// in the get.
HRESULT ImageBox::Set_TextJustify(TxTextJustify Value) {
    return Guard([&] { FImage->SetTextJustify(EnumFromHost(Value)); });
}

// Read-only for the host: the table gives it a get and no put. A host that wants to influence the
// bars uses ShowScrollBars instead.
HRESULT ImageBox::Get_HasScrollBarHoriz(bool& Value) {
    return Guard([&] { Value = FImage->HasScrollBarHoriz(); });
}

HRESULT ImageBox::Get_HasScrollBarVert(bool& Value) {
    return Guard([&] { Value = FImage->HasScrollBarVert(); });
}

HRESULT ImageBox::Get_ScrollBarHorizWidth(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ScrollBarHorizWidth(); });
}

HRESULT ImageBox::Get_ScrollBarVertHeight(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ScrollBarVertHeight(); });
}

HRESULT ImageBox::Get_ScrollBarHorizPos(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ScrollBarHorizPos(); });
}

// The position is not limited to the bar's range here. To learn which position took effect, read
// the property back rather than rely on the number that was sent.
HRESULT ImageBox::Set_ScrollBarHorizPos(std::int32_t Value) {
    return Guard([&] { FImage->SetScrollBarHorizPos(Value); });
}

HRESULT ImageBox::Get_ScrollBarVertPos(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ScrollBarVertPos(); });
}

HRESULT ImageBox::Set_ScrollBarVertPos(std::int32_t Value) {
    return Guard([&] { FImage->SetScrollBarVertPos(Value); });
}

HRESULT ImageBox::Get_KeepScrollPos(bool& Value) {
    return Guard([&] { Value = FImage->KeepScrollPos(); });
}

HRESULT ImageBox::Set_KeepScrollPos(bool Value) {
    return Guard([&] { FImage->SetKeepScrollPos(Value); });
}

HRESULT ImageBox::Get_Zoom(double& Value) {
    return Guard([&] { Value = FImage->Zoom(); });
}

// The factor goes to FImage as it is, with no lower or upper limit applied here, so zero and
// negative numbers are passed on too.
HRESULT ImageBox::Set_Zoom(double Value) {
    return Guard([&] { FImage->SetZoom(Value); });
}

// Reports a size held or worked out by FImage and has no put; the host changes it by way of Zoom
// or AutoZoom.
HRESULT ImageBox::Get_ZoomedWidth(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ZoomedWidth(); });
}

HRESULT ImageBox::Get_ZoomedHeight(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ZoomedHeight(); });
}

HRESULT ImageBox::Get_AutoZoom(bool& Value) {
    return Guard([&] { Value = FImage->AutoZoom(); });
}

HRESULT ImageBox::Set_AutoZoom(bool Value) {
    return Guard([&] { FImage->SetAutoZoom(Value); });
}

HRESULT ImageBox::Get_ShowScrollBars(bool& Value) {
    return Guard([&] { Value = FImage->ShowScrollBars(); });
}

HRESULT ImageBox::Set_ShowScrollBars(bool Value) {
    return Guard([&] { FImage->SetShowScrollBars(Value); });
}

HRESULT ImageBox::Get_ScaleToGray(bool& Value) {
    return Guard([&] { Value = FImage->ScaleToGray(); });
}

HRESULT ImageBox::Set_ScaleToGray(bool Value) {
    return Guard([&] { FImage->SetScaleToGray(Value); });
}

HRESULT ImageBox::ZoomToSelection() {
    return Guard([&] { FImage->ZoomToSelection(); });
}

// Index is 16 bits wide, the same type as the Cursor property, so an index registered here can be
// assigned to Cursor without narrowing. The file name goes through Ansi before FImage gets it.
HRESULT ImageBox::AddCursor(std::int16_t Index, const QString& FileName) {
    return Guard([&] { FImage->AddCursor(Index, Ansi(FileName)); });
}

HRESULT ImageBox::Get_ScrollSpeed(std::int32_t& Value) {
    return Guard([&] { Value = FImage->ScrollSpeed(); });
}

HRESULT ImageBox::Set_ScrollSpeed(std::int32_t Value) {
    return Guard([&] { FImage->SetScrollSpeed(Value); });
}

HRESULT ImageBox::Redraw() {
    return Guard([&] { FImage->Redraw(); });
}

// Sets the selection from coordinates in code, where MouseSelectRectangle takes none. The corners
// are passed in the order given, unsorted.
HRESULT ImageBox::SelectRectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                                  std::int32_t Y2) {
    return Guard([&] { FImage->SelectRectangle(X1, Y1, X2, Y2); });
}

HRESULT ImageBox::Get_UseSelection(bool& Value) {
    return Guard([&] { Value = FImage->UseSelection(); });
}

HRESULT ImageBox::Set_UseSelection(bool Value) {
    return Guard([&] { FImage->SetUseSelection(Value); });
}

HRESULT ImageBox::CancelSelection() {
    return Guard([&] { FImage->CancelSelection(); });
}

// Takes no rectangle, so the area comes from the selection FImage holds at that moment. Make the
// selection first; what happens without one is settled in FImage.
HRESULT ImageBox::CropToSelection() {
    return Guard([&] { FImage->CropToSelection(); });
}

HRESULT ImageBox::Get_SelectionVisible(bool& Value) {
    return Guard([&] { Value = FImage->SelectionVisible(); });
}

HRESULT ImageBox::Set_SelectionVisible(bool Value) {
    return Guard([&] { FImage->SetSelectionVisible(Value); });
}

HRESULT ImageBox::SelectEllipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                                std::int32_t Y2) {
    return Guard([&] { FImage->SelectEllipse(X1, Y1, X2, Y2); });
}

// Has no coordinates and returns none. The result of a mouse selection is read afterwards through
// GetSelectionCoords or the four single properties.
HRESULT ImageBox::MouseSelectRectangle() {
    return Guard([&] { FImage->MouseSelectRectangle(); });
}

HRESULT ImageBox::MouseSelectEllipse() {
    return Guard([&] { FImage->MouseSelectEllipse(); });
}

// FImage's value is assigned directly, without the EnumToHost mapping that the pen, brush and text
// enums need.
HRESULT ImageBox::Get_SelectionType(TxSelectionType& Value) {
    return Guard([&] { Value = FImage->SelectionType(); });
}

// Gives all four coordinates in one call, from the same FImage getters that the single SelectionX1
// to SelectionY2 properties use, so both routes agree while the selection stays unchanged.
HRESULT ImageBox::GetSelectionCoords(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                                     std::int32_t& Y2) {
    return Guard([&] {
        // The results are written one by one. If a later getter throws, the earlier outputs have
        // already been changed, so a caller should use the four numbers only when the call
        // succeeds.
        X1 = FImage->SelectionX1();
        Y1 = FImage->SelectionY1();
        X2 = FImage->SelectionX2();
        Y2 = FImage->SelectionY2();
    });
}

HRESULT ImageBox::Get_SelectionX1(std::int32_t& Value) {
    return Guard([&] { Value = FImage->SelectionX1(); });
}

HRESULT ImageBox::Get_SelectionY1(std::int32_t& Value) {
    return Guard([&] { Value = FImage->SelectionY1(); });
}

HRESULT ImageBox::Get_SelectionX2(std::int32_t& Value) {
    return Guard([&] { Value = FImage->SelectionX2(); });
}

HRESULT ImageBox::Get_SelectionY2(std::int32_t& Value) {
    return Guard([&] { Value = FImage->SelectionY2(); });
}

HRESULT ImageBox::Get_DoubleBuffered(bool& Value) {
    return Guard([&] { Value = FWindow.DoubleBuffered; });
}

// From here on the state lives in FWindow and not in FImage. The put stores the flag and does
// nothing else: no repaint is asked for here.
HRESULT ImageBox::Set_DoubleBuffered(bool Value) {
    return Guard([&] { FWindow.DoubleBuffered = Value; });
}

// A fixed answer that reads no state. The member keeps the name available to hosts that ask for
// it.
HRESULT ImageBox::Get_AlignDisabled(bool& Value) {
    return Guard([&] { Value = false; });
}

HRESULT ImageBox::Get_VisibleDockClientCount(std::int32_t& Value) {
    return Guard([&] { Value = 0; });
}

// Always 0. It has one output and no input, yet it is bound as a method and not as a property get,
// so hosts have to call it.
HRESULT ImageBox::DrawTextBiDiModeFlagsReadingOnly(std::int32_t& Value) {
    return Guard([&] { Value = 0; });
}

HRESULT ImageBox::Get_Enabled(bool& Value) {
    return Guard([&] { Value = FWindow.Enabled; });
}

// Only the field in FWindow changes; the view is not touched in this member.
HRESULT ImageBox::Set_Enabled(bool Value) {
    return Guard([&] { FWindow.Enabled = Value; });
}

// Counts the call in FWindow.ActionUpdates and returns no value to the host.
HRESULT ImageBox::InitiateAction() {
    return Guard([&] { FWindow.ActionUpdates++; });
}

// Constantly false, as are the two right-to-left queries below. The three answers belong together:
// making one depend on state while the others stay fixed would give hosts a mixed picture.
HRESULT ImageBox::IsRightToLeft(bool& Value) {
    return Guard([&] { Value = false; });
}

HRESULT ImageBox::UseRightToLeftReading(bool& Value) {
    return Guard([&] { Value = false; });
}

HRESULT ImageBox::UseRightToLeftScrollBar(bool& Value) {
    return Guard([&] { Value = false; });
}

HRESULT ImageBox::Get_Visible(bool& Value) {
    return Guard([&] { Value = FWindow.Visible; });
}

HRESULT ImageBox::Set_Visible(bool Value) {
    return Guard([&] { FWindow.Visible = Value; });
}

HRESULT ImageBox::Get_Cursor(std::int16_t& Value) {
    return Guard([&] { Value = FWindow.Cursor; });
}

// The number is stored without checking that a cursor was added under it through AddCursor.
HRESULT ImageBox::Set_Cursor(std::int16_t Value) {
    return Guard([&] { FWindow.Cursor = Value; });
}

HRESULT ImageBox::Get_HelpType(TxHelpType& Value) {
    return Guard([&] { Value = TxHelpType(FWindow.HelpType); });
}

HRESULT ImageBox::Set_HelpType(TxHelpType Value) {
    return Guard([&] { FWindow.HelpType = EnumFromHost(Value); });
}

HRESULT ImageBox::Get_HelpKeyword(QString& Value) {
    return Guard([&] { Value = FWindow.HelpKeyword; });
}

// The keyword is passed through Ansi before it is stored, and the get returns the stored text.
// What a host reads back is therefore the converted form, which need not equal the text it sent.
HRESULT ImageBox::Set_HelpKeyword(const QString& Value) {
    return Guard([&] { FWindow.HelpKeyword = Ansi(Value); });
}

HRESULT ImageBox::SetSubComponent(bool IsSubComponent) {
    return Guard([&] { FWindow.IsSubComponent = IsSubComponent; });
}

// The view's top-level window is passed along as the dialog's owner. The image box may have no
// view, and then a null pointer is passed instead of calling window() through a null FView.
HRESULT ImageBox::AboutBox() {
    return Guard([&] { TzmAboutForm::Execute(FView ? FView->window() : nullptr); });
}

HRESULT ImageBox::OverlayRectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                                   std::int32_t Y2) {
    return Guard([&] { FImage->OverlayRectangle(X1, Y1, X2, Y2); });
}

HRESULT ImageBox::ClearOverlay() {
    return Guard([&] { FImage->ClearOverlay(); });
}

// Called through kImageBoxFamilies when the dispatch table is joined. The member pointers are
// template arguments of bind, so a row that names a missing member fails to compile, while a wrong
// name string or access kind does not.
BindingSpan ImageBoxDrawingBindings() {
    // Static because the returned span only points at this array; a plain local array would be
    // gone once the function returned. A readable and writable property takes two rows with the
    // same name, one akGet and one akPut. TextFont takes three, with akPutRef added for assignment
    // by reference, so a name alone does not identify a row.
    static const Binding bindings[] = {
        bind<&ImageBox::Get_PenColor>("PenColor", akGet),
        bind<&ImageBox::Set_PenColor>("PenColor", akPut),
        bind<&ImageBox::Get_PenMode>("PenMode", akGet),
        bind<&ImageBox::Set_PenMode>("PenMode", akPut),
        bind<&ImageBox::Get_PenWidth>("PenWidth", akGet),
        bind<&ImageBox::Set_PenWidth>("PenWidth", akPut),
        bind<&ImageBox::Get_PenStyle>("PenStyle", akGet),
        bind<&ImageBox::Set_PenStyle>("PenStyle", akPut),
        bind<&ImageBox::Get_BrushColor>("BrushColor", akGet),
        bind<&ImageBox::Set_BrushColor>("BrushColor", akPut),
        bind<&ImageBox::Get_BrushStyle>("BrushStyle", akGet),
        bind<&ImageBox::Set_BrushStyle>("BrushStyle", akPut),
        bind<&ImageBox::Get_PixelColor>("PixelColor", akGet),
        bind<&ImageBox::Set_PixelColor>("PixelColor", akPut),
        bind<&ImageBox::Get_FloodFillStyle>("FloodFillStyle", akGet),
        bind<&ImageBox::Set_FloodFillStyle>("FloodFillStyle", akPut),
        bind<&ImageBox::Get_FloodFillColor>("FloodFillColor", akGet),
        bind<&ImageBox::Set_FloodFillColor>("FloodFillColor", akPut),
        bind<&ImageBox::FloodFill>("FloodFill", akMethod),
        bind<&ImageBox::Get_Antialias>("Antialias", akGet),
        bind<&ImageBox::Set_Antialias>("Antialias", akPut),
        bind<&ImageBox::Rectangle>("Rectangle", akMethod),
        bind<&ImageBox::Ellipse>("Ellipse", akMethod),
        bind<&ImageBox::DrawLine>("DrawLine", akMethod),
        bind<&ImageBox::Arc>("Arc", akMethod),
        bind<&ImageBox::Chord>("Chord", akMethod),
        bind<&ImageBox::RoundRect>("RoundRect", akMethod),
        bind<&ImageBox::Pie>("Pie", akMethod),
        bind<&ImageBox::PointAdd>("PointAdd", akMethod),
        bind<&ImageBox::Polygon>("Polygon", akMethod),
        bind<&ImageBox::Arc3XY>("Arc3XY", akMethod),
        bind<&ImageBox::CircleCR>("CircleCR", akMethod),
        bind<&ImageBox::Circle3XY>("Circle3XY", akMethod),
        bind<&ImageBox::BezierPointAdd>("BezierPointAdd", akMethod),
        bind<&ImageBox::PolyBezier>("PolyBezier", akMethod),
        bind<&ImageBox::DrawText>("DrawText", akMethod),
        bind<&ImageBox::Get_TextFont>("TextFont", akGet),
        bind<&ImageBox::Set_TextFont>("TextFont", akPut),
        bind<&ImageBox::SetRef_TextFont>("TextFont", akPutRef),
        bind<&ImageBox::Get_TextTransparent>("TextTransparent", akGet),
        bind<&ImageBox::Set_TextTransparent>("TextTransparent", akPut),
        bind<&ImageBox::Get_TextAngle>("TextAngle", akGet),
        bind<&ImageBox::Set_TextAngle>("TextAngle", akPut),
        bind<&ImageBox::Get_TextWidth>("TextWidth", akGet),
        bind<&ImageBox::Get_TextHeight>("TextHeight", akGet),
        bind<&ImageBox::Get_TextJustify>("TextJustify", akGet),
        bind<&ImageBox::Set_TextJustify>("TextJustify", akPut),
        bind<&ImageBox::Get_HasScrollBarHoriz>("HasScrollBarHoriz", akGet),
        bind<&ImageBox::Get_HasScrollBarVert>("HasScrollBarVert", akGet),
        bind<&ImageBox::Get_ScrollBarHorizWidth>("ScrollBarHorizWidth", akGet),
        bind<&ImageBox::Get_ScrollBarVertHeight>("ScrollBarVertHeight", akGet),
        bind<&ImageBox::Get_ScrollBarHorizPos>("ScrollBarHorizPos", akGet),
        bind<&ImageBox::Set_ScrollBarHorizPos>("ScrollBarHorizPos", akPut),
        bind<&ImageBox::Get_ScrollBarVertPos>("ScrollBarVertPos", akGet),
        bind<&ImageBox::Set_ScrollBarVertPos>("ScrollBarVertPos", akPut),
        bind<&ImageBox::Get_KeepScrollPos>("KeepScrollPos", akGet),
        bind<&ImageBox::Set_KeepScrollPos>("KeepScrollPos", akPut),
        bind<&ImageBox::Get_Zoom>("Zoom", akGet),
        bind<&ImageBox::Set_Zoom>("Zoom", akPut),
        bind<&ImageBox::Get_ZoomedWidth>("ZoomedWidth", akGet),
        bind<&ImageBox::Get_ZoomedHeight>("ZoomedHeight", akGet),
        bind<&ImageBox::Get_AutoZoom>("AutoZoom", akGet),
        bind<&ImageBox::Set_AutoZoom>("AutoZoom", akPut),
        bind<&ImageBox::Get_ShowScrollBars>("ShowScrollBars", akGet),
        bind<&ImageBox::Set_ShowScrollBars>("ShowScrollBars", akPut),
        bind<&ImageBox::Get_ScaleToGray>("ScaleToGray", akGet),
        bind<&ImageBox::Set_ScaleToGray>("ScaleToGray", akPut),
        bind<&ImageBox::ZoomToSelection>("ZoomToSelection", akMethod),
        bind<&ImageBox::AddCursor>("AddCursor", akMethod),
        bind<&ImageBox::Get_ScrollSpeed>("ScrollSpeed", akGet),
        bind<&ImageBox::Set_ScrollSpeed>("ScrollSpeed", akPut),
        bind<&ImageBox::Redraw>("Redraw", akMethod),
        bind<&ImageBox::SelectRectangle>("SelectRectangle", akMethod),
        bind<&ImageBox::Get_UseSelection>("UseSelection", akGet),
        bind<&ImageBox::Set_UseSelection>("UseSelection", akPut),
        bind<&ImageBox::CancelSelection>("CancelSelection", akMethod),
        bind<&ImageBox::CropToSelection>("CropToSelection", akMethod),
        bind<&ImageBox::Get_SelectionVisible>("SelectionVisible", akGet),
        bind<&ImageBox::Set_SelectionVisible>("SelectionVisible", akPut),
        bind<&ImageBox::SelectEllipse>("SelectEllipse", akMethod),
        bind<&ImageBox::MouseSelectRectangle>("MouseSelectRectangle", akMethod),
        bind<&ImageBox::MouseSelectEllipse>("MouseSelectEllipse", akMethod),
        bind<&ImageBox::Get_SelectionType>("SelectionType", akGet),
        bind<&ImageBox::GetSelectionCoords>("GetSelectionCoords", akMethod),
        bind<&ImageBox::Get_SelectionX1>("SelectionX1", akGet),
        bind<&ImageBox::Get_SelectionY1>("SelectionY1", akGet),
        bind<&ImageBox::Get_SelectionX2>("SelectionX2", akGet),
        bind<&ImageBox::Get_SelectionY2>("SelectionY2", akGet),
        bind<&ImageBox::Get_DoubleBuffered>("DoubleBuffered", akGet),
        bind<&ImageBox::Set_DoubleBuffered>("DoubleBuffered", akPut),
        bind<&ImageBox::Get_AlignDisabled>("AlignDisabled", akGet),
        bind<&ImageBox::Get_VisibleDockClientCount>("VisibleDockClientCount", akGet),
        bind<&ImageBox::DrawTextBiDiModeFlagsReadingOnly>("DrawTextBiDiModeFlagsReadingOnly",
                                                          akMethod),
        bind<&ImageBox::Get_Enabled>("Enabled", akGet),
        bind<&ImageBox::Set_Enabled>("Enabled", akPut),
        bind<&ImageBox::InitiateAction>("InitiateAction", akMethod),
        bind<&ImageBox::IsRightToLeft>("IsRightToLeft", akMethod),
        bind<&ImageBox::UseRightToLeftReading>("UseRightToLeftReading", akMethod),
        bind<&ImageBox::UseRightToLeftScrollBar>("UseRightToLeftScrollBar", akMethod),
        bind<&ImageBox::Get_Visible>("Visible", akGet),
        bind<&ImageBox::Set_Visible>("Visible", akPut),
        bind<&ImageBox::Get_Cursor>("Cursor", akGet),
        bind<&ImageBox::Set_Cursor>("Cursor", akPut),
        bind<&ImageBox::Get_HelpType>("HelpType", akGet),
        bind<&ImageBox::Set_HelpType>("HelpType", akPut),
        bind<&ImageBox::Get_HelpKeyword>("HelpKeyword", akGet),
        bind<&ImageBox::Set_HelpKeyword>("HelpKeyword", akPut),
        bind<&ImageBox::SetSubComponent>("SetSubComponent", akMethod),
        bind<&ImageBox::AboutBox>("AboutBox", akMethod),
    };
    // The array turns into a span that takes its length from the array type, so adding a row needs
    // no count to be updated.
    return bindings;
}

}  // namespace pixmoor::imagebox
