// Renders the task pane, built as the main window builds it, and the date picker with its
// calendar open, in each look, and writes one PNG per control and look into the folder given on
// the command line.
#include "controls/datepicker/ucDateTimePicker.h"
#include "controls/taskpane/zuZudozodiDid.h"
#include "controls/theme/VisualStyle.h"
#include "platform/ui/ImageList.h"
#include "platform/vb/OleDate.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>

#include <cstdio>
#include <memory>

using namespace pixmoor;

namespace {

// Draws a rounded square as a stand-alone icon. The half-pixel inset puts the one-pixel outline on
// whole pixels: at size 16 the rectangle runs from 1.5 to 14.5, and the pen covers pixels 1 to 14.
QImage icon(const QColor& c, int size = 16) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the corners outside the shape need this fill.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(c);
    p.setPen(c.darker(150));
    p.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), 3, 3);
    return img;
}

// Fills the pane in dependency order: images first, then the groups, then the items and child
// widgets that refer to them by key. The image list and both widgets remain the caller's objects.
void build(zuZudozodiDid& eb, ui::ImageList& il, QWidget& dialog, QWidget& basket) {
    const char* keys[] = {
        "save_image",     "save_advanced", "save_greeting", "save_screensaver", "save_HTMLArt",
        "save_append",    "save_metadata", "print",         "wallpaper_center", "wallpaper_stretch",
        "wallpaper_tile", "adjustment",    "filters",       "enhancement"};
    int hue = 0;
    for (const char* k : keys) {
        il.listImages().Add(0, k, icon(QColor::fromHsv(hue, 160, 220)));
        // Fourteen keys in steps of 25 reach hue 325, so each icon gets its own colour. The modulo
        // keeps the hue below 360, the limit of fromHsv, if the list grows.
        hue = (hue + 25) % 360;
    }
    // Paired with the call at the end of this function. A return added in between would leave
    // updates disabled.
    eb.DisableUpdates(true);
    eb.ClearStructure();
    eb.SetImageList(&il);
    eb.AddSpecialGroup("Generate Document",
                       gdi::Picture::fromImage(icon(QColor(250, 200, 60), 32)));
    struct Item {
        const char *key, *caption, *icon;
    };
    // The icon names must match the image keys above. They are separate from the item keys because
    // two items can share one image, as the EXIF and IPTC exports do.
    const Item items[] = {
        {"save_image", "Save as image document", "save_image"},
        {"save_advanced", "Save with interactive preview", "save_advanced"},
        {"save_greeting", "Save as greeting image", "save_greeting"},
        {"save_screensaver", "Save As screensaver", "save_screensaver"},
        {"save_HTMLArt", "Save as HTML art", "save_HTMLArt"},
        {"save_append", "Append to an existing file", "save_append"},
        {"save_EXIF", "Export EXIF Info to file", "save_metadata"},
        {"save_IPTC", "Export IPTC Info to file", "save_metadata"},
        {"print", "Print", "print"},
        {"sep1", "", nullptr},
        {"wallpaper_center", "Set as Wallpaper - Center", "wallpaper_center"},
        {"wallpaper_stretch", "Set as Wallpaper - Stretch", "wallpaper_stretch"},
        {"wallpaper_tile", "Set as Wallpaper - Tile", "wallpaper_tile"},
        {"sep2", "", nullptr},
        {"adjustments", "Image Adjustment", "adjustment"},
        {"filters", "Image Filters", "filters"},
        {"add", "Add Enhancement", "enhancement"},
    };
    // The items reach the special group by the fixed key "Special Group"; AddSpecialGroup was
    // given only a caption and a picture.
    for (const Item& it : items) {
        if (it.icon)
            eb.AddItem("Special Group", it.key, it.caption, PaneRef(it.icon));
        else
            eb.AddItem("Special Group", it.key, it.caption);
    }
    eb.AddGroup("Dialog", " Task Options", 1);
    eb.SetGroupChild("Dialog", &dialog);
    eb.AddGroup("Editing", "Task Basket", 1);
    eb.SetGroupChild("Editing", &basket);
    eb.AddGroup("More", "More Tasks");
    eb.AddItem("More", "one", "A link in a normal group", PaneRef("print"));
    eb.AddDetailsGroup("Details", "IMG_0042.JPG", "JPEG image, 4000 x 3000, 5.2 MB");
    eb.DisableUpdates(false);
}

// The field with its calendar open below it, and the month list beside it.
QImage datePicker() {
    QWidget host;
    host.resize(240, 60);
    // Declared after its parent, so it is destroyed first and leaves the host's child list. The
    // other way round the host would delete an object on the stack.
    ucDateTimePicker picker(&host);
    picker.setGeometry(10, 10, 183, 20);
    host.show();
    PropertyBag bag;
    bag.WriteProperty("descriptionformat", "d mmm yyyy");
    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(8.25);
    bag.WriteProperty("font", tahoma);
    bag.WriteProperty("DateSelected", vb::toOleDate(QDate(2024, 3, 14)));
    picker.ReadProperties(bag);
    picker.OpenCalendar();
    // Moves the highlight to 15 March while 14 March stays selected, so the picture shows both
    // states on different days.
    picker.picDrop_KeyDown(ucDateTimePicker::vbKeyRight);
    QApplication::processEvents();
    // The canvas is 310 by 205 pixels. The field takes the top left, the calendar starts at y 19
    // and so overlaps the field's last row by one pixel, and the month list starts at x 195, right
    // of the field's 183.
    QImage out(200 + 110, 30 + 175, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), host.grab(QRect(10, 10, 183, 20)).toImage());
    p.drawImage(QPoint(0, 19), picker.calendarPanel()->grab().toImage());
    // The list is filled and shown directly, without a press on the title, after the calendar has
    // already been drawn into the picture.
    picker.FillMonthList(picker.DisplayMonth());
    picker.monthList()->show();
    QApplication::processEvents();
    p.drawImage(QPoint(195, 19), picker.monthList()->grab().toImage());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Creates missing parent folders as well and accepts an existing one. If it fails, the first
    // save below reports it.
    QDir().mkpath(folder);
    // The theme is set before the controls of each pass are built, and datePicker() further down
    // uses the same one.
    for (const char* look : {"NormalColor", "Metallic", "HomeStead", "Classic"}) {
        if (QString(look) == "Classic")
            ThemeProvider::setCurrent(std::make_unique<NoVisualStyle>());
        else
            ThemeProvider::setCurrent(std::make_unique<VisualStyle>(QString(look)));
        QWidget window;
        window.resize(260, 1000);
        // The order of declaration counts: locals are destroyed in reverse, so the dialog and
        // basket go before the pane, and the pane before the window. No parent is left to delete a
        // child that lives on the stack.
        zuZudozodiDid eb(&window);
        eb.setGeometry(0, 0, 260, 1000);
        ui::ImageList il;
        QWidget dialog;
        dialog.resize(100, 90);
        auto* label = new QLabel("Angle", &dialog);
        label->move(10, 8);
        auto* slider = new QSlider(Qt::Horizontal, &dialog);
        // Reaches x 190 although the dialog is 100 wide, so it shows in full only once the pane
        // has widened the dialog.
        slider->setGeometry(10, 30, 180, 20);
        auto* check = new QCheckBox("Keep size", &dialog);
        check->move(10, 58);
        QWidget basket;
        basket.resize(100, 60);
        auto* radio = new QRadioButton("Preview all tasks", &basket);
        radio->move(10, 20);
        window.show();
        build(eb, il, dialog, basket);
        // Hover the first special item and the Dialog header, as a mouse would.
        const auto& first = eb.specialGroup().Items[0].rcLink;
        // The rectangle is known only after build() has added the items. The offsets put the point
        // inside the first link, and processEvents then lets the hover state be painted before the
        // grab.
        eb.UserControl_MouseMove(0, 0, first.Left + 25, first.Top + 3);
        app.processEvents();
        const QString file = folder + "/taskpane-" + QString(look).toLower() + ".png";
        // A failed save ends the run with exit code 1; pictures written before it stay. Paths of
        // finished files go to standard output, errors to standard error.
        if (!window.grab(QRect(0, 0, 260, 1000)).save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
        const QString dateFile = folder + "/datepicker-" + QString(look).toLower() + ".png";
        if (!datePicker().save(dateFile)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dateFile));
            return 1;
        }
        std::printf("%s\n", qPrintable(dateFile));
    }
    return 0;
}
