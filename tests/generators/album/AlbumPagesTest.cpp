// The web album's output tree and pages: byte for byte as the album's page layouts give them,
// their edge cases, the colour text, the pictures taken from the program, and the pages read
// back through an HTML parser.
#include "controls/theme/ThemeProvider.h"
#include "core/errors/frmStatus.h"
#include "core/settings/SettingsRecords.h"
#include "generators/AlbumResources.h"
#include "generators/AlbumValues.h"
#include "tests/generators/album/AlbumFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <gumbo.h>
#include <iconv.h>

#include <functional>

namespace pixmoor {
namespace {

using test::readAll;

class AlbumPages : public test::AlbumTest {
protected:
    // Three photos a, b, c of 160 x 120, two thumbnails per row.
    void threeRows() {
        // Two per row makes three photos fill one table row and start a second, and gives b a
        // neighbour on both sides, so its page carries all five navigation links.
        gAlbum.Thumbnail.iThumbnailsPerRow = 2;
        addPhoto("a.jpg", "a");
        addPhoto("b.jpg", "b");
        addPhoto("c.jpg", "c");
    }
};

// Follows from the fixture's settings: the page colour 0x00332211 has its red in the lowest byte,
// so it is written as #112233. The backslash in the address is part of the expected bytes.
const QString kBody =
    "<body background='MyImages_My Album\\violet_bg.gif' link=#000000 bgcolor=#112233>";

// Expected index cell for a photo of 160 x 120 under the fixture's title, font and picture styles;
// a test that changes one of these cannot use it. The missing space before "background" belongs to
// the compared text.
QString cell(const QString& name) {
    return "<td align=\"center\" valign=\"bottom\"background='MyImages_My Album\\blue_cell.gif' > "
           "<a href=\"My Album_" + name + ".html\"><img border=1 src=\"MyImages_My Album\\" + name +
           "_thumb.jpg\"></a><br><br><font face= 'Arial' size=3 color=#000000><b>" + name +
           "</b><br>160 x 120</font><br></td>";
}

// An empty link still gives the whole cell, which is how the first and last rows show the buttons
// they do not have.
QString navCell(const char* align, const QString& link) {
    return QString("<td width=20% height=19 align=") + align +
           "><b><font face='Arial' color=#000000 size=4>" + link + "</b></font></td>";
}

// The page is the complete file name with its extension, since index.htm and the .html detail
// pages both pass through here.
QString navLink(const QString& page, const char* picture) {
    return "<a href='" + page + "'><img border=0 src='MyImages_My Album\\" + picture + "'> </a>";
}

TEST_F(AlbumPages, IndexPageIsWrittenLineForLine) {
    threeRows();
    generate();
    // Other tests read this page by position, counting from 0: 7 is the title, 10 the body tag, 15
    // the first cell and 16 the second. A line added to the layout above the cells shifts them
    // all.
    const QStringList expected = {
        "<!-- Album Generated with Tarvik Folivo Plugin -->",
        "",
        "<html>",
        "",
        "<head>",
        "<meta http-equiv=\"Content-Type\"",
        "content=\"text/html; charset=windows-1250\">",
        "<title>My Album: Web Album</title>",
        "</head>",
        "",
        kBody,
        "<div align=\"center\"><center>",
        "<p align=center><font size=5 face= 'Arial' color=#000000><b>My Album</b></font></p>",
        "<table border= 1 cellpadding=\"4\" cellspacing=\"4\" bordercolor=#000000 > ",
        "<tr>",
        cell("a"),
        cell("b"),
        "</tr>",
        "<tr>",
        "",
        cell("c"),
        "",
        "</tr>",
        "</table>",
        "</center></div>",
        "</body>",
        "</html>",
    };
    EXPECT_EQ(pageLines("index.htm"), expected);
}

TEST_F(AlbumPages, DetailPageIsWrittenLineForLineWithItsNavigation) {
    threeRows();
    // Row 2 is b. The spaces on both sides must come through untrimmed, as the expected
    // description line shows.
    setDescription(2, "  A walk in the park  ");
    generate();
    // Neighbouring literals without a comma between them join into one line, as with the caption
    // and the tags that close its table. The five navigation cells therefore stand at positions 17
    // to 21: first, previous, home, next, last.
    const QStringList expected = {
        "<!-- Album Generated with Tarvik Folivo plugin -->",
        "",
        "<html>",
        "",
        "<head>",
        "<meta http-equiv=\"Content-Type\"",
        "content=\"text/html; charset=windows-1250\">",
        "<title>My Album</title>",
        "</head>",
        "",
        kBody,
        "<div align=\"center\"><center>",
        "<table border=0>",
        "<tr><td align=center>",
        "<img border=1 src='MyImages_My Album\\b.jpg'>",
        "<p align=center><font face= 'Arial' size=3 color=#000000><b>b</b><br>160 x 120</font></p>"
        "</td></tr></table></center></div>",
        "<div align=center><center><table border=0 width=50% height=25>",
        "<tr>" + navCell("right", navLink("My Album_a.html", "first.gif")) + "</center>",
        navCell("left", navLink("My Album_a.html", "previous.gif")),
        navCell("center", navLink("index.htm", "home.gif")),
        navCell("right", navLink("My Album_c.html", "next.gif")),
        navCell("left", navLink("My Album_c.html", "last.gif")) + "</tr></table></font></b></div>",
        "<p align=center>&nbsp;</p><div align=center><center><table border=0 width=80%><tr>",
        "<td width=100%><div align=center><center><table border=0 width=95% bordercolor=#000000>",
        "<tr><td width=100%><b><font size=4 color=#000000 face='Arial'>Picture Description:</font></b></td></tr>",
        "<tr><td width=100%><p align=justify><font size=2 color=#000000 face='Arial'>  A walk in the park  "
        "</font></td></tr>",
        "</table></center></div></td></tr></table></center></div></font>",
        "</body></html>",
    };
    EXPECT_EQ(pageLines("My Album_b.html"), expected);

    // Row 1 has no first and previous links, the last row no next and last links.
    const QStringList first = pageLines("My Album_a.html");
    // Only the cells that differ at the ends of the album are checked here; a missing link leaves
    // its cell in place, so the positions stay those of the middle page.
    EXPECT_EQ(first[17], "<tr>" + navCell("right", "") + "</center>");
    EXPECT_EQ(first[18], navCell("left", ""));
    EXPECT_EQ(first[20], navCell("right", navLink("My Album_b.html", "next.gif")));
    const QStringList last = pageLines("My Album_c.html");
    EXPECT_EQ(last[20], navCell("right", ""));
    EXPECT_EQ(last[21], navCell("left", "") + "</tr></table></font></b></div>");
}

TEST_F(AlbumPages, OutputTreeHoldsPicturesThumbnailsPagesAndTheChosenStylePictures) {
    threeRows();
    // The picture numbers count from 0: page 0 is violet and 2 is green, cell 0 is blue and 4 is
    // orange. Both differ from the fixture's 0, so a default picture copied by mistake would show
    // up in the list.
    gAlbum.page.iImage = 2;
    gAlbum.Container.iImage = 4;
    generate();
    const QDir images(albumFile("MyImages_My Album"));
    // The comparison is exact, so a surplus file fails as well as a missing one: 6 photo files, 5
    // buttons and the 2 chosen style pictures make 13.
    EXPECT_EQ(images.entryList(QDir::Files, QDir::Name),
              QStringList({"a.jpg", "a_thumb.jpg", "b.jpg", "b_thumb.jpg", "c.jpg", "c_thumb.jpg",
                           "first.gif", "green_bg.gif", "home.gif", "last.gif", "next.gif",
                           "orange_cell.gif", "previous.gif"}));
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"My Album_a.html", "My Album_b.html", "My Album_c.html", "index.htm"}));
    // The pictures are the program's own, unchanged.
    EXPECT_EQ(readAll(images.filePath("home.gif")),
              AlbumResources::fncResourceData("HOME.GIF"));
    // A run without trouble asks and reports nothing and leaves no status form loaded behind it.
    EXPECT_TRUE(prompts_.isEmpty()) << prompts_.join("|").toStdString();
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join("|").toStdString();
    EXPECT_FALSE(frmStatus::isLoaded());
}

// Width, height, colour of the top and bottom row and the transparency of the album's
// pictures as the program carries them.
TEST(AlbumResourcePictures, AreGif89aFilesOfTheirSizesAndColours) {
    // The bottom colour is read only for the pictures one pixel wide; the buttons carry 0 there as
    // a filler.
    const struct {
        const char* name;
        int width;
        int height;
        QRgb bottom;
    } pictures[] = {
        {"VIOLET_BG.GIF", 1, 3000, qRgb(72, 53, 126)},  {"RED_BG.GIF", 1, 3000, qRgb(237, 38, 49)},
        {"GREEN_BG.GIF", 1, 3000, qRgb(47, 179, 33)},   {"GREY_BG.GIF", 1, 3000, qRgb(109, 112, 109)},
        {"YELLOW_BG.GIF", 1, 3000, qRgb(237, 243, 37)}, {"BLUE_CELL.GIF", 1, 300, qRgb(17, 63, 204)},
        {"RED_CELL.GIF", 1, 300, qRgb(148, 9, 7)},      {"GREEN_CELL.GIF", 1, 300, qRgb(8, 240, 104)},
        {"BLACK_CELL.GIF", 1, 300, qRgb(3, 4, 1)},      {"ORANGE_CELL.GIF", 1, 300, qRgb(255, 204, 52)},
        {"FIRST.GIF", 40, 40, 0},                       {"PREVIOUS.GIF", 40, 40, 0},
        {"HOME.GIF", 40, 40, 0},                        {"NEXT.GIF", 40, 40, 0},
        {"LAST.GIF", 40, 40, 0},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const QByteArray data = AlbumResources::fncResourceData(p.name);
        // A GIF starts with a 6 byte signature and a 7 byte screen descriptor. Fewer than 13 bytes
        // would make the read of byte 10 below run past the data, so this has to end the test.
        ASSERT_GE(data.size(), 13);
        EXPECT_EQ(data.left(6), "GIF89a");
        // Bit 7 says that a global colour table follows and the low three bits n give 2^(n+1)
        // entries, so 7 means 256. The mask leaves out the bits in between, which may have any
        // value.
        EXPECT_EQ(std::uint8_t(data[10]) & 0x87, 0x87) << "a global table of 256 entries";
        const QImage image = AlbumResources::fncPicture(p.name);
        // The pixel reads below rely on these sizes, hence an assertion that stops the test.
        ASSERT_EQ(image.size(), QSize(p.width, p.height));
        if (p.width == 1) {
            // The strips run from white at the top to their own colour at the bottom. The mask
            // drops the alpha byte, so only the colour is compared.
            EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
            EXPECT_EQ(image.pixel(0, p.height - 1) & 0xFFFFFF, p.bottom & 0xFFFFFF);
            const QRgb middle = image.pixel(0, p.height / 2);
            // Halfway down, a linear run gives the mean of both ends: for violet, red is (255 +
            // 72) / 2 = 163, and 2 either way allows for rounding and the palette.
            EXPECT_NEAR(qRed(middle), (255 + qRed(p.bottom)) / 2, 2);
            EXPECT_NEAR(qBlue(middle), (255 + qBlue(p.bottom)) / 2, 2);
        } else {
            // White is transparent: the corners show through, the button's face does not.
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(image.pixel(20, 6)), 255);
            EXPECT_LT(qRed(image.pixel(20, 6)), 250);
        }
    }
    // The chevrons: on the middle row the engraving reaches further towards the pointing side
    // than near the top; the double ones cross that row twice.
    const auto chevron = [](const char* name, int* reach, int* runs) {
        const QImage image = AlbumResources::fncPicture(name);
        const auto dark = [&image](int x, int y) {
            // Transparent pixels must be ruled out first, because their stored colour says nothing
            // about what is seen.
            return qAlpha(image.pixel(x, y)) == 255 && qGray(image.pixel(x, y)) < 110;
        };
        // The limits start outside the scanned columns, so the first dark pixel replaces them. A
        // row without dark pixels keeps 40 and -1.
        int middleLeft = 40, middleRight = -1, topLeft = 40, topRight = -1;
        *runs = 0;
        for (int x = 4; x < 36; ++x) {
            if (dark(x, 20)) {
                middleLeft = std::min(middleLeft, x);
                middleRight = std::max(middleRight, x);
                // A run is counted at its left edge, where the pixel before it is not dark.
                // Starting the scan at column 4 keeps x - 1 inside the picture.
                if (!dark(x - 1, 20))
                    ++*runs;
            }
            // Row 13 is the comparison for row 20. If the top spans 18 to 22 and the middle 12 to
            // 16, the reach is (18 - 12) - (16 - 22) = 12, pointing left; a middle of 24 to 28
            // gives -12, pointing right.
            if (dark(x, 13)) {
                topLeft = std::min(topLeft, x);
                topRight = std::max(topRight, x);
            }
        }
        *reach = (topLeft - middleLeft) - (middleRight - topRight);  // > 0 points left
    };
    const struct {
        const char* name;
        int direction;
        int runs;
    } chevrons[] = {{"FIRST.GIF", 1, 2}, {"PREVIOUS.GIF", 1, 1}, {"NEXT.GIF", -1, 1}, {"LAST.GIF", -1, 2}};
    for (const auto& c : chevrons) {
        SCOPED_TRACE(c.name);
        int reach = 0;
        int runs = 0;
        chevron(c.name, &reach, &runs);
        // Multiplying by the expected direction makes the product positive for both sides, and a
        // reach of 0, which points nowhere, fails.
        EXPECT_GT(reach * c.direction, 0);
        EXPECT_EQ(runs, c.runs);
    }
    // The house is blue.
    const QRgb house = AlbumResources::fncPicture("HOME.GIF").pixel(14, 24);
    EXPECT_GT(qBlue(house), qRed(house) + 60);
}

TEST(AlbumColour, ColourTextTakesRedGreenBlueFromTheLowThreeBytes) {
    // The lowest byte is red: 255 gives #FF0000 and 0x0F0D0B gives #0B0D0F. The value arrives as
    // signed decimal text, so 0x8000000E comes in as -2147483634; its top byte is dropped and only
    // 0x0E remains, as red.
    const struct {
        QString value;
        const char* text;
    } cases[] = {{"0", "#000000"},
                 {"255", "#FF0000"},
                 {QString::number(10 | 160 << 8 | 255 << 16), "#0AA0FF"},
                 {QString::number(std::int32_t(0x8000000E)), "#0E0000"},
                 {QString::number(0x0F0D0B), "#0B0D0F"}};
    for (const auto& c : cases)
        EXPECT_EQ(frmAlbum::fncColorToHtml(c.value), c.text) << c.value.toStdString();
}

TEST_F(AlbumPages, SystemColoursOfTheButtonsAreTheirCurrentColours) {
    addPhoto("a.jpg", "a");
    gAlbum.page.lngPlainBackgroundColor = std::int32_t(0x8000000E);
    // Page style 1 writes no background picture, which is why the expected body tag has two spaces
    // before "link".
    gAlbum.page.bStyle = 1;
    generate();
    const QColor highlightText = ThemeProvider::current().translateColor(0x8000000E);
    // Packs the theme's colour with red lowest, the order fncColorToHtml reads. Given the
    // untranslated value, that function would return #0E0000, so the page has to translate the
    // colour before turning it into text.
    const QString colour = frmAlbum::fncColorToHtml(
        QString::number(highlightText.red() | highlightText.green() << 8 | highlightText.blue() << 16));
    EXPECT_EQ(pageLines("index.htm")[10], "<body  link=#000000 bgcolor=" + colour + ">");
}

TEST_F(AlbumPages, StylesShapeTheBodyAndCellAttributes) {
    addPhoto("a.jpg", "a");
    // Style 0 uses a picture for page and cell. Cell style 1 adds no attribute, and cell style 2
    // adds the plain colour, where 0x00CCBBAA becomes #AABBCC. The uneven spacing is part of the
    // expected text.
    const struct {
        std::uint8_t pageStyle;
        std::int16_t cellStyle;
        const char* body;
        const char* cellStart;
        const char* cellPicture;  // "" when none is written
    } cases[] = {
        {1, 1, "<body  link=#000000 bgcolor=#112233>", "<td align=\"center\" valign=\"bottom\" > <a", ""},
        {1, 2, "<body  link=#000000 bgcolor=#112233>",
         "<td align=\"center\" valign=\"bottom\" bgcolor=#AABBCC > <a", ""},
        {0, 0, "<body background='MyImages_My Album\\violet_bg.gif' link=#000000 bgcolor=#112233>",
         "<td align=\"center\" valign=\"bottom\"background='MyImages_My Album\\blue_cell.gif' > <a",
         "blue_cell.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The cases share one album folder, so style pictures copied by an earlier case would
        // otherwise be counted in this one.
        QDir(albumFile("MyImages_My Album")).removeRecursively();
        gAlbum.page.bStyle = c.pageStyle;
        gAlbum.Container.iStyle = c.cellStyle;
        generate();
        const QStringList index = pageLines("index.htm");
        EXPECT_EQ(index[10], c.body);
        EXPECT_TRUE(index[15].startsWith(c.cellStart)) << index[15].toStdString();
        EXPECT_EQ(pageLines("My Album_a.html")[10], c.body);
        const QStringList gifs = QDir(albumFile("MyImages_My Album")).entryList({"*.gif"}, QDir::Files);
        EXPECT_EQ(gifs.contains("violet_bg.gif"), c.pageStyle == 0);
        // The five buttons are there in all cases, and each condition adds 0 or 1: the first two
        // cases expect 5 files, the last 5 + 1 + 1 = 7.
        EXPECT_EQ(gifs.size(), 5 + (c.pageStyle == 0) + (*c.cellPicture != 0));
    }
}

TEST_F(AlbumPages, RowsBreakAfterEveryRowLengthCells) {
    for (int i = 0; i < 10; ++i)
        addPhoto(QString("p%1.jpg").arg(i), QString("p%1").arg(i), 32, 24);
    // Five cells fill a row. After 10 cells the break has already been written, so an empty row is
    // opened and closed; after 7 the second row simply ends. The larger count must come first,
    // because the loop only removes rows from the basket.
    const struct {
        int rows;
        QStringList tail;  // the lines after the last cell
    } cases[] = {{10, {"</tr>", "<tr>", "", "", "</tr>", "</table>"}},
                 {7, {"", "</tr>", "</table>"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        while (lvPages_.listItems().Count() > c.rows)
            lvPages_.listItems().Remove(lvPages_.listItems().Count());
        generate();
        const QStringList index = pageLines("index.htm");
        int cells = 0;
        int breaks = 0;
        int lastCell = 0;
        for (int i = 0; i < index.size(); ++i) {
            if (index[i].startsWith("<td ")) {
                ++cells;
                lastCell = i;
            }
            // Counts only a row end directly followed by a new row, so the final </tr> before
            // </table> is not a break. With 10 rows that makes 2, with 7 it makes 1, the same as
            // the integer division below.
            if (index[i] == "</tr>" && i + 1 < index.size() && index[i + 1] == "<tr>")
                ++breaks;
        }
        EXPECT_EQ(cells, c.rows);
        EXPECT_EQ(breaks, c.rows / 5);
        EXPECT_EQ(index.mid(lastCell + 1, c.tail.size()), c.tail);
    }
}

TEST_F(AlbumPages, EmptyTitleAndHiddenCaptionsKeepTheFixedPieces) {
    addPhoto("a.jpg", "a");
    gAlbum.General.strTitle.clear();
    gAlbum.Thumbnail.bShowFileName = 0;
    gAlbum.Thumbnail.bShowImageResolution = 0;
    generate();
    // With no title the fixed parts of the names stay, underscore included, so the folder is
    // "MyImages_" and the page "_a.html".
    EXPECT_TRUE(QFileInfo(albumFile("MyImages_")).isDir());
    EXPECT_TRUE(QFile::exists(albumFile("_a.html")));
    const QStringList index = pageLines("index.htm");
    EXPECT_EQ(index[7], "<title>: Web Album</title>");
    // Hiding both captions empties the bold element and leaves out the size, while the tags and
    // line breaks around them are still written.
    EXPECT_TRUE(index[15].contains("<font face= 'Arial' size=3 color=#000000><b></b><br></font><br></td>"))
        << index[15].toStdString();
}

TEST_F(AlbumPages, FolderTextWithOrWithoutTrailingSeparatorWritesTheSameAlbum) {
    addPhoto("a.jpg", "a");
    for (const QString& folder : {out_.path(), out_.path() + "/"}) {
        // Removing the index first makes sure that the one found afterwards came from this run and
        // not from the previous folder spelling.
        QFile::remove(albumFile("index.htm"));
        auto dialog = newDialog();
        // The dialog has already loaded its fields from gAlbum, so the folder is changed in its
        // text box.
        dialog->txtFolder->setText(folder);
        dialog->fncGenerateAlbum(lvPages_);
        EXPECT_TRUE(QFile::exists(albumFile("index.htm"))) << folder.toStdString();
        EXPECT_TRUE(QFile::exists(albumFile("MyImages_My Album/a_thumb.jpg")));
    }
}

TEST_F(AlbumPages, MissingAlbumFolderIsToldAndNothingIsWritten) {
    addPhoto("a.jpg", "a");
    gAlbum.General.strFolderPath = out_.file("gone");
    auto dialog = newDialog();
    dialog->txtFolder->setText(out_.file("gone"));
    dialog->fncGenerateAlbum(lvPages_);
    // The message is read by index next, so the test must stop here if there is none.
    ASSERT_EQ(prompts_.size(), 1);
    EXPECT_EQ(prompts_[0], "The specified target folder does not exists!\r\nPlease select a valid folder.");
    // This also relies on the source photos lying outside out_, as do the exact file lists in the
    // other tests.
    EXPECT_TRUE(QDir(out_.path()).isEmpty());
    EXPECT_FALSE(frmStatus::isLoaded());
}

TEST_F(AlbumPages, ExistingImageFolderIsReusedAndOtherFilesStay) {
    addPhoto("a.jpg", "a");
    // The folder and three files are there before the run: the picture and the index have names
    // the album writes itself, notes.txt does not and must survive.
    QDir().mkdir(albumFile("MyImages_My Album"));
    test::writeAll(albumFile("MyImages_My Album/a.jpg"), "old picture");
    test::writeAll(albumFile("MyImages_My Album/notes.txt"), "mine");
    test::writeAll(albumFile("index.htm"), "old index");
    generate();
    EXPECT_NE(readAll(albumFile("MyImages_My Album/a.jpg")), "old picture");
    EXPECT_EQ(readAll(albumFile("MyImages_My Album/notes.txt")), "mine");
    EXPECT_TRUE(readAll(albumFile("index.htm")).startsWith("<!-- Album"));
}

TEST_F(AlbumPages, RowWithoutPictureKeepsItsCellAndPageAndTheUserIsTold) {
    addPhoto("a.jpg", "a");
    // The missing row stands between two good ones, which shows that the run goes on after it. Its
    // cell is the second, at position 16.
    addMissing("gone.raw", "gone");
    addPhoto("c.jpg", "c");
    generate();
    const QStringList index = pageLines("index.htm");
    // The picture address stops after the folder's backslash, because there is no thumbnail to
    // name.
    EXPECT_TRUE(index[16].contains("src=\"MyImages_My Album\\\">")) << index[16].toStdString();
    EXPECT_TRUE(index[16].contains("<b>gone</b><br></font>")) << "no size for a row without picture";
    EXPECT_TRUE(QFile::exists(albumFile("My Album_gone.html")));
    // A row that could not be loaded is told as such, not as a file that could not be written.
    EXPECT_EQ(prompts_, QStringList{"1 item(s) could not be loaded and were skipped:\r\ngone (file not found)"});
}

TEST_F(AlbumPages, RowsWithTheSameNameShareTheirFiles) {
    // The two sizes tell the rows apart: the picture left on disk measures 32 x 24, so the later
    // row has replaced the earlier one's file.
    addPhoto("a.jpg", "same", 64, 48);
    addPhoto("b.jpg", "same", 32, 24);
    generate();
    const QStringList index = pageLines("index.htm");
    // Cuts out the quoted address between "<a href=" and the next ">", so the cells are compared
    // by their link alone.
    EXPECT_EQ(index[15].section("<a href=", 1, 1).section('>', 0, 0),
              index[16].section("<a href=", 1, 1).section('>', 0, 0));
    EXPECT_EQ(QImageReader(albumFile("MyImages_My Album/same.jpg")).size(), QSize(32, 24));
}

TEST_F(AlbumPages, OpenWhenDoneOpensTheIndexOnlyWhenItWasWritten) {
    addPhoto("a.jpg", "a");
    gAlbum.General.bShowAlbumWhenDone = 1;
    generate();
    ASSERT_EQ(desktop_.opened.size(), 1);
    EXPECT_EQ(desktop_.opened[0].toLocalFile(), albumFile("index.htm"));

    // Clears what the first run left, so that the checks below see only the second run.
    desktop_.opened.clear();
    QFile::remove(albumFile("index.htm"));
    QDir().mkdir(albumFile("index.htm"));  // the index cannot be written over a folder
    prompts_.clear();
    generate();
    EXPECT_TRUE(desktop_.opened.isEmpty());
    ASSERT_EQ(prompts_.size(), 1);
}

TEST_F(AlbumPages, CancelStopsBetweenRowsWithAnIndexOfTheRowsDone) {
    for (int i = 0; i < 4; ++i)
        addPhoto(QString("p%1.jpg").arg(i), QString("p%1").arg(i), 32, 24);
    gAlbum.General.bProcessTaskBasket = 1;
    addTask();
    // Cancel arrives during row 2, and that row is still finished: p0 and p1 get their cells, p2
    // gets no page, and the index is written all the same.
    stopAt_ = 2;  // the task basket of row 2 presses Cancel
    generate();
    int cells = 0;
    for (const QString& line : pageLines("index.htm"))
        cells += line.startsWith("<td ");
    EXPECT_EQ(cells, 2);
    EXPECT_FALSE(QFile::exists(albumFile("My Album_p2.html")));
    ASSERT_EQ(prompts_.size(), 1);
    EXPECT_TRUE(prompts_[0].startsWith("The album was stopped after 2 of 4 pictures"));
}

// ---- Pages read through an HTML parser ----

struct ParsedPage {
    // Both lists keep duplicates, so the number of addresses on a page can be checked as well as
    // their targets.
    QStringList links;     // href values
    QStringList pictures;  // src values
    QString text;          // all text content
};

void collect(const GumboNode* node, ParsedPage& page) {
    // Walks the tree depth first, so the text comes out in reading order. The parser has already
    // resolved character references, which lets the tests compare with the plain names. Nodes of
    // pure whitespace are a separate type and are left out.
    if (node->type == GUMBO_NODE_TEXT) {
        page.text += QString::fromUtf8(node->v.text.text);
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboElement& e = node->v.element;
    // The lookup gives null when the element lacks the attribute. A background attribute is not
    // collected, so the page and cell background pictures are not part of the link checks.
    if (const GumboAttribute* href = gumbo_get_attribute(&e.attributes, "href"))
        page.links << QString::fromUtf8(href->value);
    if (const GumboAttribute* src = gumbo_get_attribute(&e.attributes, "src"))
        page.pictures << QString::fromUtf8(src->value);
    for (unsigned i = 0; i < e.children.length; ++i)
        collect(static_cast<const GumboNode*>(e.children.data[i]), page);
}

// Bytes of windows-1250 as UTF-8.
QByteArray fromWindows1250(QByteArray bytes) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    // Four bytes for each input byte is more than enough, as a windows-1250 character takes at
    // most three in UTF-8.
    QByteArray out(bytes.size() * 4, Qt::Uninitialized);
    char* in = bytes.data();
    char* to = out.data();
    std::size_t inLeft = std::size_t(bytes.size());
    std::size_t outLeft = std::size_t(out.size());
    // iconv returns -1 for input it cannot convert. A plain expectation lets the function go on
    // and close the converter.
    EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), std::size_t(-1));
    iconv_close(cd);
    // iconv lowers outLeft by what it writes, so the remainder is unused space: one byte 0x8A gets
    // 4 bytes, fills 2 and is cut by the other 2.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

// The page decoded as windows-1250 and parsed.
ParsedPage parse(const QString& path) {
    // The converted bytes stay in a local because the parse tree holds pointers into its input;
    // they must live until the tree is destroyed.
    const QByteArray utf8 = fromWindows1250(readAll(path));
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    ParsedPage page;
    // Copies all strings out of the tree, so it has to run before the output is destroyed.
    collect(output->root, page);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return page;
}

// A relative address of a page as a file of the album folder: backslashes read as "/", then
// percent-decoded.
QString linkedFile(const QString& folder, const QString& address) {
    QString path = address;
    // Done before decoding, so that only separators written as such become "/"; an encoded
    // backslash in a name would stay a backslash.
    path.replace('\\', '/');
    return folder + "/" + QUrl::fromPercentEncoding(path.toUtf8());
}

TEST_F(AlbumPages, EveryLinkAndPictureOfEveryPageNamesAnExistingFile) {
    threeRows();
    generate();
    int checked = 0;
    for (const QString& page : QDir(out_.path()).entryList({"*.htm", "*.html"}, QDir::Files)) {
        const ParsedPage parsed = parse(albumFile(page));
        for (const QString& address : parsed.links + parsed.pictures) {
            EXPECT_TRUE(QFileInfo(linkedFile(out_.path(), address)).isFile())
                << page.toStdString() << ": " << address.toStdString();
            ++checked;
        }
    }
    // The index has 3 cells with a link and a thumbnail each, 6 in all. Page b has its picture and
    // 5 buttons with link and image, 1 + 10 = 11; pages a and c lack two buttons, 1 + 6 = 7.
    EXPECT_EQ(checked, 6 + 7 + 11 + 7);  // the index's cells, then each page's links and pictures
}

TEST_F(AlbumPages, NamesWithQuotesAngleBracketsAndAmpersandsParseToTheirLinksAndText) {
    const QStringList names = {"Tom's \"best\" <shot> & co", "100% #1?", "Šárka č"};
    // The source files are called 0.jpg, 1.jpg and 2.jpg, so the special characters occur only in
    // the row names from which the album builds its own file names.
    for (const QString& name : names)
        addPhoto(QString("%1.jpg").arg(names.indexOf(name)), name, 32, 24);
    gAlbum.General.strTitle = "Trips & <more>";
    // The font name is written inside a quoted attribute, and holding both kinds of quote it would
    // end that attribute early if written unescaped.
    gAlbum.font.strFontName = "Sans 'Bold\"";
    setDescription(1, "Sun < rain & \"wind\"");
    generate();

    const ParsedPage index = parse(albumFile("index.htm"));
    QStringList linked;
    for (const QString& address : index.links + index.pictures) {
        EXPECT_TRUE(QFileInfo(linkedFile(out_.path(), address)).isFile()) << address.toStdString();
        // Keeps the decoded file name without its folder, for comparison with the names as the
        // user typed them.
        linked << QFileInfo(linkedFile(out_.path(), address)).fileName();
    }
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(index.text.contains(name));
        EXPECT_TRUE(linked.contains("Trips & <more>_" + name + ".html"));
        EXPECT_TRUE(linked.contains(name + "_thumb.jpg"));
    }
    EXPECT_TRUE(index.text.contains("Trips & <more>"));

    const ParsedPage detail = parse(albumFile("Trips & <more>_" + names[0] + ".html"));
    EXPECT_TRUE(detail.text.contains("Sun < rain & \"wind\""));
    for (const QString& address : detail.links + detail.pictures)
        EXPECT_TRUE(QFileInfo(linkedFile(out_.path(), address)).isFile()) << address.toStdString();
}

TEST_F(AlbumPages, TitleWithSlashesKeepsEveryFileInsideTheAlbumFolder) {
    addPhoto("a.jpg", "a", 32, 24);
    // Used as a path, this title would lead out of the album folder. For file names the slashes
    // are dropped, giving "..up..x", while the page title keeps the text as it is.
    gAlbum.General.strTitle = "../up/../x";
    generate();
    EXPECT_TRUE(QFileInfo(albumFile("MyImages_..up..x")).isDir());
    EXPECT_TRUE(QFile::exists(albumFile("..up..x_a.html")));
    // The names start with a dot, which hides them on Unix, so without the Hidden flag they would
    // not be counted. The three entries are the image folder, the detail page and the index.
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
    EXPECT_FALSE(QFile::exists(QFileInfo(out_.path()).dir().filePath("up")));
    EXPECT_EQ(pageLines("index.htm")[7], "<title>../up/../x: Web Album</title>");
}

TEST(AlbumBytes, PagesAreWindows1250WithReferencesForWhatItLacks) {
    const QByteArray bytes = AlbumText::fncPageBytes({"Šárka", "日本 €"});
    // Characters that windows-1250 has become single bytes, such as 0x80 for the euro sign; others
    // become decimal references, so U+65E5 is written as &#26085;. The last line ends with CR LF
    // too, which pageLines() insists on.
    EXPECT_EQ(bytes, QByteArray("\x8A\xE1rka\r\n&#26085;&#26412; \x80\r\n"));
}

}  // namespace
}  // namespace pixmoor
