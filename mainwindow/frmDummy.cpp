/*
 * Turns a static table of rows into a tree of Qt menus and sends each click to a handler
 * registered for the item's control array. The constructor runs buildMenus, which files submenus
 * by name in menus_ and items by array and index in items_; the lookups read those two maps. A
 * click travels from QAction::triggered to click(), which finds the handler at that moment, so
 * handlers can be set or replaced at any time after construction. The form also records itself as
 * the loaded one, which instance() returns.
 */
#include "mainwindow/frmDummy.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>

namespace pixmoor {
namespace {

// The form loaded last, or null when there is none. The pointer does not own the form; the
// constructor sets it and the destructor clears it.
frmDummy* gDummyLoaded = nullptr;

// Menu rows become a QMenu filed in menus_; Item rows become a QAction filed in items_. The split
// matters for lookups, since item() never finds a submenu and menu() never finds an item.
enum RowKind : std::uint8_t { Menu, Item };
// Hidden and Disabled are separate bits and can be combined: Hidden | Disabled gives 3, which
// buildMenus tests bit by bit. A further flag would need the value 4.
enum RowFlags : std::uint8_t { Shown = 0, Hidden = 1, Disabled = 2 };

// One entry of the menu tree, in menu order: a submenu or an item of `parent` ("" for a top
// menu of the form). Items of control arrays carry their index; single items carry -1. A
// caption "-" is a separator.
struct MenuRow {
    // The row of the parent menu must come earlier in the table, because buildMenus makes a single
    // pass and looks the parent up among the menus already made.
    const char* parent;
    RowKind kind;
    const char* name;
    // Indexes need not start at 0 or be contiguous: mnuAdjust goes from 5 to 7, and
    // mnuJPEGTransformation starts at 1. Handlers receive this number and not the position in the
    // menu, so inserting or moving a row must not renumber the others.
    int index;
    const char* caption;
    // The default lets a row leave the flags out and be both visible and enabled.
    std::uint8_t flags = Shown;
};

// The menu tree of the form, captions as stored.
const MenuRow kMenuTree[] = {
    {"", Menu, "mnuToolsParent", -1, "Tools"},
    {"mnuToolsParent", Item, "mnuTools", 0, "Acquire images..."},
    {"mnuToolsParent", Item, "mnuTools", 1, "Capture screen..."},
    {"mnuToolsParent", Item, "mnuTools", 2, "-"},
    {"mnuToolsParent", Item, "mnuTools", 3, "Extract embedded JPEGs from RAWs"},
    {"mnuToolsParent", Item, "mnuTools", 4, "Convert Raw photos to JPEGs/TIFFs"},
    {"mnuToolsParent", Item, "mnuTools", 5, "Convert multipage TIFFs to PDFs"},
    {"mnuToolsParent", Item, "mnuTools", 6, "Extract frames from video (AVI, MPG, WMV)"},
    {"mnuToolsParent", Item, "mnuTools", 7, "Extract constituent pages from TIFF/GIF/ICO"},
    {"mnuToolsParent", Item, "mnuTools", 8, "-"},
    {"mnuToolsParent", Item, "mnuTools", 9, "Preferences"},

    {"", Menu, "mnuContextBasketParent", -1, "Context Basket"},
    {"mnuContextBasketParent", Menu, "mnuSavePreviewAsParent", -1, "File"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 0, "Save as image document"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 1, "Save with interactive preview"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 2, "-"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 3, "Save as greeting image"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 4, "Save as screen saver"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 5, "Save As HTML Art ASCII"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 6, "-"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 7, "Append to an existing PDF/TIFF"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 8, "-"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 9, "Export EXIF data to another image"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 10, "Export IPTC data to another image"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 11, "Export EXIF data to file (.XIFF)"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 12, "Export IPTC data to file (.FFO)"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 13, "-"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 14,
     "Import Metadata (EXIF/IPTC) from another image."},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 15, "Import EXIF from file (.XIFF)"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 16, "Import IPTC from file (.FFO)"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 17, "-"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 18, "Add comment to JPEG file"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 19, "Print Image"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 20, "-"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 21, "Copy image to clipboard"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAs", 22, "-"},
    {"mnuSavePreviewAsParent", Menu, "mnuJPEGTransformationParent", -1,
     "Loseless JPEG transformation"},
    {"mnuJPEGTransformationParent", Item, "mnuJPEGTransformation", 1, "Rotate 90"},
    {"mnuJPEGTransformationParent", Item, "mnuJPEGTransformation", 2, "Rotate 180"},
    {"mnuJPEGTransformationParent", Item, "mnuJPEGTransformation", 3, "Rotate 270"},
    {"mnuJPEGTransformationParent", Item, "mnuJPEGTransformation", 4, "Flip horizontally"},
    {"mnuJPEGTransformationParent", Item, "mnuJPEGTransformation", 5, "Flip vertically"},
    {"mnuJPEGTransformationParent", Item, "mnuJPEGTransformation", 6, "Transpose"},
    {"mnuJPEGTransformationParent", Item, "mnuJPEGTransformation", 7, "Transverse"},
    {"mnuSavePreviewAsParent", Item, "mnuSavePreviewAsSeparator", -1, "-"},
    {"mnuSavePreviewAsParent", Menu, "mnuDeskWallpaperParent", -1, "Set as Desktop Wallpaper"},
    {"mnuDeskWallpaperParent", Item, "mnuDeskWallpaper", 0, "Center"},
    {"mnuDeskWallpaperParent", Item, "mnuDeskWallpaper", 1, "Tile"},
    {"mnuDeskWallpaperParent", Item, "mnuDeskWallpaper", 2, "Stretch"},
    {"mnuContextBasketParent", Item, "mnuContextBasket", 0, "Add album description"},
    {"mnuContextBasketParent", Item, "mnuContextBasket", 1, "Rename title"},
    {"mnuContextBasketParent", Item, "mnuContextBasket", 2, "Remove from basket"},

    {"", Menu, "mnuSaveAsParent", -1, "SaveAs"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 0, "Save as Image documents"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 1, "Save as Animated GIF document"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 2, "Save as Multipage document"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 3, "Append to an existing PDF/TIFF"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 4, "-"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 5, "Genertae Web Album"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 6, "Generate HTML Art ASCII"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 7, "Generate AVI movie"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 8, "Generate Thumbnail pages"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 9, "-"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 10, "Generate Greeting images"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 11, "Generate Single-image screensavers"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 12, "Generate Multiple images screensaver"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 13, "Generate Standalone slide show"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 14, "-"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 15, "Export metadata (EXIF/IPTC) to files in batch"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 16, "Export EXIF to file", Hidden | Disabled},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 17, "-"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 18, "Print all images"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 19, "-"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 20, "New image basket"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 21, "Open image basket"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 22, "Save image basket"},
    {"mnuSaveAsParent", Item, "mnuSaveAs", 23, "Remove images"},

    {"", Menu, "mnuAdjustParent", -1, "Adjust"},
    {"mnuAdjustParent", Item, "mnuAdjust", 0, "Crop"},
    {"mnuAdjustParent", Item, "mnuAdjust", 1, "Resize"},
    {"mnuAdjustParent", Item, "mnuAdjust", 2, "Canvas"},
    {"mnuAdjustParent", Item, "mnuAdjust", 3, "Orientation"},
    {"mnuAdjustParent", Item, "mnuAdjust", 4, "Rotation"},
    {"mnuAdjustParent", Item, "mnuAdjust", 5, "-"},
    {"mnuAdjustParent", Item, "mnuAdjust", 7, "Saturation"},
    {"mnuAdjustParent", Item, "mnuAdjust", 8, "Brightness"},
    {"mnuAdjustParent", Item, "mnuAdjust", 9, "Contrast"},
    {"mnuAdjustParent", Item, "mnuAdjust", 10, "Blur"},
    {"mnuAdjustParent", Item, "mnuAdjust", 11, "Gamma Correction"},
    {"mnuAdjustParent", Item, "mnuAdjust", 12, "Sharpen"},
    {"mnuAdjustParent", Item, "mnuAdjust", 13, "-"},
    {"mnuAdjustParent", Item, "mnuAdjust", 14, "Color Balance"},
    {"mnuAdjustParent", Item, "mnuAdjust", 15, "Hue Adjustment"},
    {"mnuAdjustParent", Item, "mnuAdjust", 16, "Reduce Colors"},
    {"mnuAdjustParent", Item, "mnuAdjust", 17, "Shift Effect"},
    {"mnuAdjustParent", Item, "mnuAdjust", 18, "Tones Effect"},
    {"mnuAdjustParent", Item, "mnuAdjust", 19, "-"},
    {"mnuAdjustParent", Item, "mnuAdjust", 20, "Red-Eye Correction"},

    {"", Menu, "mnuFiltersParent", -1, "Filters"},
    {"mnuFiltersParent", Menu, "mnuBlurParent", -1, "Blur"},
    {"mnuBlurParent", Item, "mnuBlur", 0, "Simple"},
    {"mnuBlurParent", Item, "mnuBlur", 1, "Smart"},
    {"mnuBlurParent", Item, "mnuBlur", 2, "Heavy"},
    {"mnuBlurParent", Item, "mnuBlur", 3, "Softner"},
    {"mnuBlurParent", Item, "mnuBlur", 4, "Motion"},
    {"mnuBlurParent", Item, "mnuBlur", 5, "Far"},
    {"mnuBlurParent", Item, "mnuBlur", 6, "Radial"},
    {"mnuBlurParent", Item, "mnuBlur", 7, "Zoom"},
    {"mnuFiltersParent", Menu, "mnuTonesParent", -1, "Tones"},
    {"mnuTonesParent", Item, "mnuTones", 0, "Gray tones"},
    {"mnuTonesParent", Item, "mnuTones", 1, "Sepia effect"},
    {"mnuTonesParent", Item, "mnuTones", 2, "Ambient light"},
    {"mnuTonesParent", Item, "mnuTones", 3, "Tone adjustment"},
    {"mnuFiltersParent", Menu, "mnuWavesParent", -1, "Waves"},
    {"mnuWavesParent", Item, "mnuWaves", 0, "Simple"},
    {"mnuWavesParent", Item, "mnuWaves", 1, "Block"},
    {"mnuWavesParent", Item, "mnuWaves", 2, "Circular"},
    {"mnuWavesParent", Item, "mnuWaves", 3, "Enhanced"},
    {"mnuFiltersParent", Menu, "mnuBordersParent", -1, "Borders"},
    {"mnuBordersParent", Item, "mnuBorders", 0, "Emboss/Engrave"},
    {"mnuBordersParent", Item, "mnuBorders", 1, "Neon"},
    {"mnuBordersParent", Item, "mnuBorders", 2, "Find Edges"},
    {"mnuFiltersParent", Menu, "mnuMetallicParent", -1, "Metallic", Hidden},
    {"mnuMetallicParent", Item, "mnuMetallic", 0, "Metallic"},
    {"mnuMetallicParent", Item, "mnuMetallic", 1, "Gold"},
    {"mnuMetallicParent", Item, "mnuMetallic", 2, "Ice"},
    {"mnuFiltersParent", Item, "mnuDistortions", 0, "-"},
    {"mnuFiltersParent", Item, "mnuDistortions", 1, "Invertion"},
    {"mnuFiltersParent", Item, "mnuDistortions", 2, "Monochrome"},
    {"mnuFiltersParent", Item, "mnuDistortions", 3, "Random Points"},
    {"mnuFiltersParent", Item, "mnuDistortions", 4, "Solarize"},
    {"mnuFiltersParent", Item, "mnuDistortions", 5, "Canvas adjustment"},
    {"mnuFiltersParent", Item, "mnuDistortions", 6, "Relief"},
    {"mnuFiltersParent", Item, "mnuDistortions", 7, "Tile"},
    {"mnuFiltersParent", Item, "mnuDistortions", 8, "Fragment"},
    {"mnuFiltersParent", Item, "mnuDistortions", 9, "Fog"},
    {"mnuFiltersParent", Item, "mnuDistortions", 10, "Oil Paint"},
    {"mnuFiltersParent", Item, "mnuDistortions", 11, "Frost Glass"},
    {"mnuFiltersParent", Item, "mnuDistortions", 12, "Rain drops"},
    {"mnuFiltersParent", Item, "mnuDistortions", 13, "Negative"},
    {"mnuFiltersParent", Item, "mnuDistortions", 14, "-"},
    {"mnuFiltersParent", Item, "mnuDistortions", 15, "Diffuse"},
    {"mnuFiltersParent", Item, "mnuDistortions", 16, "Rock"},
    {"mnuFiltersParent", Item, "mnuDistortions", 17, "Noise"},
    {"mnuFiltersParent", Item, "mnuDistortions", 18, "Melt"},
    {"mnuFiltersParent", Item, "mnuDistortions", 19, "Fish Eye"},
    {"mnuFiltersParent", Item, "mnuDistortions", 20, "Twirl"},
    {"mnuFiltersParent", Item, "mnuDistortions", 21, "Swirl"},
    {"mnuFiltersParent", Item, "mnuDistortions", 22, "Make 3D"},
    {"mnuFiltersParent", Item, "mnuDistortions", 23, "Four Corners"},
    {"mnuFiltersParent", Item, "mnuDistortions", 24, "Caricature"},
    {"mnuFiltersParent", Item, "mnuDistortions", 25, "Roll 360"},
    {"mnuFiltersParent", Item, "mnuDistortions", 26, "Polar coordinates"},
    {"mnuFiltersParent", Item, "mnuDistortions", 27, "Cylindrical"},
    {"mnuFiltersParent", Item, "mnuDistortions", 28, "Mosaic"},

    {"", Menu, "mnuEnhancementParent", -1, "Enhancement"},
    {"mnuEnhancementParent", Item, "mnuEnhancement", 0, "Add Text"},
    {"mnuEnhancementParent", Item, "mnuEnhancement", 1, "Add Watermark/Merge"},
    {"mnuEnhancementParent", Item, "mnuEnhancement", 2, "Add Frames"},
    {"mnuEnhancementParent", Item, "mnuEnhancement", 3, "Add Mask"},
    {"mnuEnhancementParent", Item, "mnuEnhancement", 4, "Add Shadow"},

    {"", Menu, "mnuOptimizePreview", -1, "Optimize Preview"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 0, "BMP"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 1, "GIF"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 2, "JPG"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 3, "PCX"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 4, "PNG"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 5, "WBMP"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 6, "PSD"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 7, "TIF"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 8, "PDF"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 9, "-"},
    {"mnuOptimizePreview", Item, "mnuOptimize", 10, "Settings"},

    {"", Menu, "mnuContextFolderParent", -1, "Context Folder"},
    {"mnuContextFolderParent", Menu, "mnuContextJPEGTransformParent", -1,
     "Loseless JPEG Tranformation"},
    {"mnuContextJPEGTransformParent", Item, "mnuContextJPEGTransform", 1, "Rotate 90"},
    {"mnuContextJPEGTransformParent", Item, "mnuContextJPEGTransform", 2, "Rotate 180"},
    {"mnuContextJPEGTransformParent", Item, "mnuContextJPEGTransform", 3, "Rotate 270"},
    {"mnuContextJPEGTransformParent", Item, "mnuContextJPEGTransform", 4, "Flip Horizontally"},
    {"mnuContextJPEGTransformParent", Item, "mnuContextJPEGTransform", 5, "Flip Vertically"},
    {"mnuContextJPEGTransformParent", Item, "mnuContextJPEGTransform", 6, "Transpose"},
    {"mnuContextJPEGTransformParent", Item, "mnuContextJPEGTransform", 7, "Transverse"},
    {"mnuContextFolderParent", Item, "mnuContextFolder", -1, "Add to basket"},
};

// The pictures of the menus: an item (array and index) or a submenu (its name, index -1), and
// the picture of the window's icon set it shows.
struct MenuIcon {
    // The name and index must match a row of the menu tree; an entry that matches neither an item
    // nor a submenu is passed over without a message.
    const char* name;
    int index;
    // The bare picture name, without folder or extension, which fncMenuIcon adds. Several entries
    // may share a picture, as items 3 and 4 of mnuTools do.
    const char* icon;
};
const MenuIcon kMenuIcons[] = {
    {"mnuSaveAs", 0, "picBasket0"},         {"mnuSaveAs", 1, "picBasket1"},
    {"mnuSaveAs", 2, "picBasket2"},         {"mnuSaveAs", 5, "picBasket8"},
    {"mnuSaveAs", 6, "picBasket3"},         {"mnuSaveAs", 7, "picBasket7"},
    {"mnuSaveAs", 8, "picBasket9"},         {"mnuSaveAs", 10, "picBasket4"},
    {"mnuSaveAs", 11, "picBasket5"},        {"mnuSaveAs", 12, "picBasket5"},
    {"mnuSaveAs", 13, "picBasket6"},        {"mnuSaveAs", 18, "picBasket12"},
    {"mnuSaveAs", 20, "IconEditbar0"},      {"mnuSaveAs", 21, "IconEditbar1"},
    {"mnuSaveAs", 22, "IconEditbar2"},      {"mnuSaveAs", 23, "IconEditbar3"},
    {"mnuSavePreviewAs", 0, "save_image"},  {"mnuSavePreviewAs", 1, "save_advanced"},
    {"mnuSavePreviewAs", 3, "save_greeting"}, {"mnuSavePreviewAs", 4, "save_screensaver"},
    {"mnuSavePreviewAs", 5, "save_HTMLArt"}, {"mnuSavePreviewAs", 7, "save_append"},
    {"mnuSavePreviewAs", 11, "save_metadata"}, {"mnuSavePreviewAs", 12, "save_metadata"},
    {"mnuSavePreviewAs", 19, "print"},      {"mnuTools", 3, "picBasket11"},
    {"mnuTools", 4, "picBasket11"},         {"mnuTools", 5, "picBasket2"},
    {"mnuTools", 6, "picBasket10"},         {"mnuTools", 9, "picBrowseSettings"},
    {"mnuDeskWallpaper", 0, "wallpaper_center"}, {"mnuDeskWallpaper", 1, "wallpaper_tile"},
    {"mnuDeskWallpaper", 2, "wallpaper_stretch"}, {"mnuContextFolder", -1, "picAddToQueue"},
    {"mnuAdjustParent", -1, "adjustment"},  {"mnuFiltersParent", -1, "filters"},
    {"mnuEnhancementParent", -1, "enhancement"}, {"mnuJPEGTransformationParent", -1, "picJPEGTransform1"},
    {"mnuContextJPEGTransformParent", -1, "picJPEGTransform1"},
};

// Builds the resource path from the bare name: "print" becomes ":/mainwindow/print.png".
QIcon fncMenuIcon(const char* name) {
    return QIcon(QStringLiteral(":/mainwindow/%1.png").arg(QLatin1String(name)));
}

}  // namespace

frmDummy::frmDummy(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDummy"));
    // With this attribute the widget does not appear on screen even if it is shown; the form
    // serves as the owner of its menus.
    setAttribute(Qt::WA_DontShowOnScreen);
    buildMenus();
    // Recorded after buildMenus, so instance() does not hand out a form whose menus are still
    // unbuilt. A second form takes the place of the first here.
    gDummyLoaded = this;
}

frmDummy::~frmDummy() {
    // Clears the pointer only if it still refers to this form. If form A is followed by form B and
    // A is then destroyed, B remains the loaded one.
    if (gDummyLoaded == this)
        gDummyLoaded = nullptr;
}

// Returns null before the first form is built and after the recorded one is destroyed, so callers
// must check the result. It does not create a form.
frmDummy* frmDummy::instance() {
    return gDummyLoaded;
}

void frmDummy::buildMenus() {
    // The form's own menu bar holds the top menus, as the form designer keeps them.
    auto* bar = new QMenuBar(this);
    // One pass in table order does both jobs: it sets the order of entries within each menu, and
    // it ensures that a submenu exists before its own rows are reached.
    for (const MenuRow& row : kMenuTree) {
        const QString parentName = QString::fromLatin1(row.parent);
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromLatin1(row.caption);
        // The lookup gives null when no menu of that name has been made yet. For a Menu row this
        // marks a top menu; an Item row needs a real parent, as it is used below without a check.
        QMenu* parent = menus_.value(parentName);
        QAction* action = nullptr;
        if (row.kind == Menu) {
            // The form is the parent, because addMenu(QMenu*) does not take ownership of the menu;
            // Qt then deletes the menus together with the form.
            auto* menu = new QMenu(caption, this);
            menu->setObjectName(name);
            menus_.insert(name, menu);
            // Both calls return the action that stands for the submenu in its parent, so the
            // visibility and enabling below work on submenus and items alike.
            action = parent ? parent->addMenu(menu) : bar->addMenu(menu);
        } else {
            // A separator is an action too, so it is named, filed and connected like other items.
            // Its index therefore exists in the array and shows up in indexes().
            action = caption == QLatin1String("-") ? parent->addSeparator() : parent->addAction(caption);
            // The index is appended to keep object names within an array distinct: item 10 of
            // mnuSavePreviewAs is named "mnuSavePreviewAs10", while the single item
            // mnuContextFolder, with index -1, keeps its plain name.
            action->setObjectName(row.index < 0 ? name : name + QString::number(row.index));
            // Creates the array's inner map on its first item. A repeated name and index would
            // replace the earlier action in the map, though both would stay in the menu, so each
            // pair must be unique.
            items_[name][row.index] = action;
            // Handlers take a 16-bit index. The table's indexes run from -1 to 28, so nothing is
            // lost in the narrowing.
            const std::int16_t index = static_cast<std::int16_t>(row.index);
            // The name and index are captured by value because the loop's variables are gone by
            // the time of a click. Passing the form as context makes Qt drop the connection when
            // the form is destroyed.
            connect(action, &QAction::triggered, this, [this, name, index] { click(name, index); });
        }
        // Hiding a submenu's action hides the whole branch: mnuMetallicParent is Hidden, so its
        // three items cannot be reached through the menu although their own rows carry no flag.
        action->setVisible(!(row.flags & Hidden));
        action->setEnabled(!(row.flags & Disabled));
    }
    // Icons are set in a second pass, once all actions and submenus are filed, so the order of the
    // icon table does not matter.
    for (const MenuIcon& icon : kMenuIcons) {
        const QString name = QString::fromLatin1(icon.name);
        // The item is tried first and the submenu second. The index -1 alone does not tell them
        // apart: mnuContextFolder with -1 is found as an item, while mnuAdjustParent with -1 is
        // absent from items_ and falls through to menu().
        if (QAction* action = item(name, icon.index))
            action->setIcon(fncMenuIcon(icon.icon));
        else if (QMenu* submenu = menu(name))
            submenu->setIcon(fncMenuIcon(icon.icon));
    }
    // The members are shortcuts to menus just built, so they are filled after the loop. The names
    // must match the table exactly, since a renamed row would leave its member null. Submenus
    // without a member here, such as mnuBlurParent, are still reachable through menu().
    mnuToolsParent = menu(QStringLiteral("mnuToolsParent"));
    mnuContextBasketParent = menu(QStringLiteral("mnuContextBasketParent"));
    mnuSavePreviewAsParent = menu(QStringLiteral("mnuSavePreviewAsParent"));
    mnuJPEGTransformationParent = menu(QStringLiteral("mnuJPEGTransformationParent"));
    mnuDeskWallpaperParent = menu(QStringLiteral("mnuDeskWallpaperParent"));
    mnuSaveAsParent = menu(QStringLiteral("mnuSaveAsParent"));
    mnuAdjustParent = menu(QStringLiteral("mnuAdjustParent"));
    mnuFiltersParent = menu(QStringLiteral("mnuFiltersParent"));
    mnuEnhancementParent = menu(QStringLiteral("mnuEnhancementParent"));
    mnuOptimizePreview = menu(QStringLiteral("mnuOptimizePreview"));
    mnuContextFolderParent = menu(QStringLiteral("mnuContextFolderParent"));
    mnuContextJPEGTransformParent = menu(QStringLiteral("mnuContextJPEGTransformParent"));
}

// Finds top menus and nested submenus alike, and returns null for an unknown name. The form keeps
// ownership of the menu.
QMenu* frmDummy::menu(const QString& name) const {
    return menus_.value(name);
}

// Looks up the array first and then the index, without inserting anything. An unknown array and a
// gap in the numbering both give null: mnuAdjust has no item 6, for example. Single items are
// asked for with index -1.
QAction* frmDummy::item(const QString& array, int index) const {
    const auto it = items_.constFind(array);
    if (it == items_.constEnd())
        return nullptr;
    const auto found = it->find(index);
    return found == it->end() ? nullptr : found->second;
}

QList<int> frmDummy::indexes(const QString& array) const {
    QList<int> result;
    // value() returns a copy of the inner map, or an empty one for an unknown array, in which case
    // the result is an empty list. The loop keeps that copy alive until it ends.
    for (const auto& [index, action] : items_.value(array))
        result << index;
    return result;
}

// One handler serves a whole array and tells its items apart by the index. Setting it again
// replaces the earlier one, and an empty handler turns the array's clicks off. The name is not
// checked against the table, so a misspelt one has no effect.
void frmDummy::setClickHandler(const QString& array, ClickHandler handler) {
    handlers_.insert(array, std::move(handler));
}

void frmDummy::click(const QString& array, int index) {
    // The handler is copied out before the call, so it can register a replacement for its own
    // array without destroying the function that is running.
    const ClickHandler handler = handlers_.value(array);
    // An array without a handler yields an empty one, and the click is then ignored.
    if (handler)
        handler(static_cast<std::int16_t>(index));
}

}  // namespace pixmoor
