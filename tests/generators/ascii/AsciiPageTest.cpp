/*
 * Drives the frmASCIIWeb dialog through its controls and checks the bytes of the HTML page it
 * writes from an image. The usual path runs through the AsciiPage helpers: form() sets the image
 * and types the grid and text, page() stores the settings, generates and returns the bytes, and
 * body() reduces them to the lines of cells. Tests that call subGenerate themselves store the
 * settings first. The dialog shares gASCIIhtml and a replaceable random source with the tests. The
 * last test parses a page with Gumbo instead of comparing bytes.
 */
#include "platform/app/AppInfo.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ProgressBar.h"
#include "tests/generators/ascii/AsciiFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <gumbo.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace pixmoor;

namespace {

// The title is the default caption of page(), so a page made with another caption does not start
// with these bytes.
const QByteArray kHead =
    "<html><head>\r\n<meta name='Generator' content='Tarvik ASCII Art'>\r\n"
    "<title>Sample</title>\r\n</head>\r\n";
// The two line breaks follow the one that ends the last line of cells. Closing tags for italic and
// bold go between them and the font tag, so a page with those options does not end with this
// constant.
const QByteArray kEnd = "\r\n\r\n</font></pre></div></body></html>\r\n";

// Red, green and blue as the page writes them.
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kBlue = 0x0000FF;

class AsciiPage : public test::AsciiFixture {
protected:
    // The single-mode dialog over a preview of `image`, with a grid of `columns` x `lines`
    // typed (Maintain Ratio off) and the custom text `text`.
    std::unique_ptr<frmASCIIWeb> form(const QImage& image, const QString& columns,
                                      const QString& lines, const QString& text = "AB") {
        ibMain_.image = image;
        auto f = open(0);
        // The ratio goes off before the two sizes are typed, so that both stay as given.
        f->chkAutoWidth->setChecked(false);
        f->TxtX->setText(columns);
        f->TxtY->setText(lines);
        f->TxtRepeat->setPlainText(text);
        return f;
    }

    // Stores the dialog's settings, writes the page and returns its bytes.
    QByteArray page(frmASCIIWeb& f, const QString& caption = "Sample") {
        f.subSaveSettings();
        const QString path = out_.file("page.htm");
        // An earlier page.htm goes first, because subGenerate asks in single mode before it
        // replaces a file, and a test that writes several pages would meet that question.
        QFile::remove(path);
        // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
        // function returning bytes cannot do.
        EXPECT_TRUE(f.subGenerate(path, caption));
        return test::readAll(path);
    }

    // The lines of cells of a page.
    static QList<QByteArray> body(const QByteArray& page) {
        QList<QByteArray> lines;
        // Cells start with a color attribute and the header's own font elements with face or size,
        // so the prefix tells them apart. A line without columns, "<font color=></font>", is kept
        // as well.
        for (const QByteArray& line : page.split('\n'))
            if (line.startsWith("<font color="))
                lines << line.chopped(1);  // without the CR
        return lines;
    }

    test::ScratchDir out_;

    // Five by three pixels sampled 2 x 2: (2,1) (4,1) red; (2,2) green; (4,2) blue.
    static QImage quarters() {
        // The sample points fit i * (size - 1) / count with i from 1. Across that is 1 * 4 / 2 = 2
        // and 2 * 4 / 2 = 4, down it is 1 * 2 / 2 = 1 and 2 * 2 / 2 = 2. The remaining pixels are
        // grey, so a sample that misses shows up as 808080.
        return picture(5, 3, 0x808080, {{2, 1, kRed}, {4, 1, kRed}, {2, 2, kGreen}, {4, 2, kBlue}});
    }
};

}  // namespace

TEST_F(AsciiPage, PageOfTheFirstRunSettingsByteForByte) {
    auto f = form(quarters(), "2", "2");
    // The first line samples red twice and needs one element, the second line has two colours and
    // so two elements. The text "AB" starts at its second character and runs on over the line end:
    // B, A, then B, A.
    EXPECT_EQ(page(*f), kHead +
                            "<body bgcolor='000000'>\r\n<div align='Center'>\r\n<pre>\r\n"
                            "<font face='tahoma'>\r\n<font size='1'>\r\n\r\n\r\n"
                            "<font color=FF0000>BA</font>\r\n"
                            "<font color=00FF00>B</font><font color=0000FF>A</font>\r\n" +
                            kEnd);
    EXPECT_FALSE(f->pb->Visible());
    EXPECT_TRUE(f->cmdGenerate->isEnabled());
    EXPECT_FALSE(f->cmdStop->isEnabled());
}

TEST_F(AsciiPage, HeaderAndEndFollowTheFontOptions) {
    struct Case {
        int size, lineHeight;
        bool italic, bold;
        const char* font;
        // After the font elements comes a line for the italic and bold tags. It stays as an empty
        // line when neither is chosen, which is why those rows end in two line breaks.
        QByteArray afterPre;  // the header from "<pre>" on
        QByteArray style;     // the style block, or empty
        QByteArray endTags;
    };
    // Size indexes 0, 1 and 3 give a font element with the index plus one, while 4 and 9 go to the
    // style block as 60% and 10%. Line heights 1, 3 and 5 give 1px, 10% and 30%, and 0 writes
    // nothing. "Default" writes no face, and the quote in a'b must be escaped because the
    // attribute stands in single quotes.
    const Case cases[] = {
        {4, 0, false, false, "tahoma", "<pre>\r\n<font face='tahoma'>\r\n\r\n",
         "<style type='text/css'>\r\n<!--\r\n  pre { font-size: 60%; }\r\n -->\r\n</style>\r\n",
         ""},
        {1, 1, false, false, "Default", "<pre>\r\n<font size='2'>\r\n\r\n",
         "<style type='text/css'>\r\n<!--\r\n  pre { line-height:1px; }\r\n -->\r\n</style>\r\n",
         ""},
        {9, 5, true, true, "Default", "<pre>\r\n<em><strong>\r\n",
         "<style type='text/css'>\r\n<!--\r\n  pre { font-size: 10%;  line-height:30%; }\r\n"
         " -->\r\n</style>\r\n",
         "</em></strong>"},
        {3, 0, true, false, "Courier",
         "<pre>\r\n<font face='Courier'>\r\n<font size='4'>\r\n<em>\r\n", "", "</em>"},
        {0, 3, false, true, "a'b",
         "<pre>\r\n<font face='a&#39;b'>\r\n<font size='1'>\r\n<strong>\r\n",
         "<style type='text/css'>\r\n<!--\r\n  pre { line-height:10%; }\r\n -->\r\n</style>\r\n",
         "</strong>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterPre.toStdString());
        // A single line of cells samples y = 1 * (3 - 1) / 1 = 2, the bottom row, so the cells are
        // green and blue.
        auto f = form(quarters(), "2", "1");
        f->fSize->setCurrentIndex(c.size);
        f->lineHeight->setCurrentIndex(c.lineHeight);
        f->fItalic->setChecked(c.italic);
        f->fBold->setChecked(c.bold);
        f->cboFonts->setEditText(c.font);
        f->htmlAlignment->setCurrentIndex(2);
        // The control keeps red in the low byte: 0x0080FF is red 255, green 128 and blue 0, which
        // the page writes as FF8000.
        f->cmdBgColor->setBackColor(0x0080FF);
        EXPECT_EQ(page(*f),
                  kHead + c.style + "<body bgcolor='FF8000'>\r\n<div align='Right'>\r\n" +
                      c.afterPre +
                      "\r\n<font color=00FF00>B</font><font color=0000FF>A</font>\r\n\r\n\r\n" +
                      c.endTags + "</font></pre></div></body></html>\r\n");
    }
}

TEST_F(AsciiPage, RunsShareOneElementPerColourAndZeroGridsLeaveEmptyLines) {
    auto uniform = form(picture(7, 5, qRgb(1, 2, 3)), "4", "3", "X");
    EXPECT_EQ(body(page(*uniform)),
              (QList<QByteArray>{"<font color=010203>XXXX</font>", "<font color=010203>XXXX</font>",
                                 "<font color=010203>XXXX</font>"}));
    // Zero columns still give one element per line, without colour or text. Zero lines leave
    // nothing between the header and the end.
    auto noColumns = form(quarters(), "00", "2");
    EXPECT_EQ(body(page(*noColumns)),
              (QList<QByteArray>{"<font color=></font>", "<font color=></font>"}));
    auto noLines = form(quarters(), "3", "0");
    const QByteArray empty = page(*noLines);
    EXPECT_TRUE(empty.endsWith("<font size='1'>\r\n\r\n\r\n" + kEnd));
    // A colour that comes back later in the line opens a new element.
    // Samples at x = 1, 2, 2, 3 (of 0..3): blue, red, red, blue.
    auto stripes = form(picture(4, 2, kRed, {{1, 1, kBlue}, {3, 1, kBlue}}), "4", "1", "ab");
    // The steps 0.75, 1.5, 2.25 and 3 round to the samples 1, 2, 2 and 3. The text does not
    // restart with a new element: b, then a and b, then a.
    EXPECT_EQ(body(page(*stripes)),
              (QList<QByteArray>{"<font color=0000FF>b</font><font color=FF0000>ab</font>"
                                 "<font color=0000FF>a</font>"}));
}

TEST_F(AsciiPage, CustomTextCyclesAcrossLinesWithoutBreaksAndBlanks) {
    struct Case {
        QString text;
        QList<QByteArray> lines;
    };
    const QString title = QString::fromUtf8(app::kTitle);
    // Blanks are dropped from the title just as from a typed text, so the expected characters are
    // cut from the title without them.
    const QByteArray titleChars = title.toUtf8().replace(" ", "");
    // The position is raised before it is used and is kept from line to line, so a text starts
    // with its second character: "a<b&c>" gives <, b, & and then c, > and a again. One cell takes
    // a whole code point, hence a single &#128512; for the emoji, which is two UTF-16 units. A
    // text of blanks and breaks alone falls back to the title.
    const Case cases[] = {
        {"AB", {"BAB", "ABA"}},
        {"A B\nC\nD", {"BCD", "ABC"}},
        {"Q", {"QQQ", "QQQ"}},
        {"  \n \n", {titleChars.mid(1, 3), titleChars.mid(4, 3)}},
        {"a<b&c>", {"&lt;b&amp;", "c&gt;a"}},
        {"\u00E9\U0001F600z", {"&#128512;z&#233;", "&#128512;z&#233;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto f = form(picture(3, 3, kGreen), "3", "2", c.text);
        const QList<QByteArray> lines = body(page(*f));
        ASSERT_EQ(lines.size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(lines[i], "<font color=00FF00>" + c.lines[i] + "</font>");
        // The settings keep the text as typed, with its breaks and blanks; those are dropped only
        // for the cells.
        EXPECT_EQ(gASCIIhtml.strCustomText, c.text);
    }
    // An empty custom text: the title, which the settings then hold.
    auto f = form(picture(3, 3, kGreen), "3", "1", "");
    EXPECT_EQ(body(page(*f)).value(0), "<font color=00FF00>" + titleChars.mid(1, 3) + "</font>");
    EXPECT_EQ(gASCIIhtml.strCustomText, title);
}

TEST_F(AsciiPage, CharacterModesDrawFromTheRandomSource) {
    struct Case {
        AsciiCharMode mode;
        std::vector<double> r;
        QByteArray characters;
    };
    // The expected characters fit a draw times the highest offset, rounded with halves going to
    // the even number. For digits 9 * 0.5 = 4.5 gives 4, for hex 15 * 0.5 = 7.5 gives 8 and 15 *
    // 0.7 = 10.5 gives 10 or A. For all letters 65 + 57 * 0.5 = 93.5 gives 94, the ^ that lies
    // between Z and a.
    const Case cases[] = {
        {acmRandomLettersAll, {0.0, 0.5, 0.9999, 26.0 / 57}, "A^z["},
        {acmRandomLettersLower, {0.0, 0.5, 0.9999, 0.125}, "anzd"},
        {acmRandomLettersUpper, {0.0, 0.5, 0.9999, 0.25}, "ANZG"},
        {acmRandomNumbers, {0.0, 0.5, 0.95, 0.25}, "0492"},
        {acmBinaryNumbers, {0.0, 0.5, 0.51, 0.9}, "0011"},
        {acmHexNumbers, {0.0, 0.5, 0.9999, 0.7}, "08FA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        std::size_t next = 0;
        frmASCIIWeb::setRandomSource([&] { return c.r.at(next++ % c.r.size()); });
        auto f = form(picture(4, 2, kBlue), "4", "1");
        f->CmbCharStyle->setCurrentIndex(c.mode);
        EXPECT_FALSE(f->TxtRepeat->isEnabled());
        EXPECT_EQ(body(page(*f)).value(0), "<font color=0000FF>" + c.characters + "</font>");
        // One draw for each of the four cells; an additional draw would shift the characters that
        // follow.
        EXPECT_EQ(next, 4u);
    }
    // The program's own generator: every character of its mode.
    frmASCIIWeb::setRandomSource(nullptr);
    auto f = form(picture(50, 50, kBlue), "60", "20");
    f->CmbCharStyle->setCurrentIndex(acmHexNumbers);
    const QList<QByteArray> lines = body(page(*f));
    QByteArray all;
    // The opening tag with its six colour digits has 19 characters and the closing tag 7; what
    // lies between is the text, 60 characters on each of 20 lines.
    for (const QByteArray& line : lines)
        all += line.mid(19, line.size() - 19 - 7);
    ASSERT_EQ(all.size(), 1200);
    // With 1200 draws a missing digit is practically impossible, even if rounding gives 0 and F
    // only half the share of the others.
    for (const char c : QByteArray("0123456789ABCDEF")) {
        EXPECT_TRUE(all.contains(c)) << c;
    }
}

TEST_F(AsciiPage, ColourStylesMixTheChosenChannels) {
    const QImage cell = picture(2, 2, qRgb(200, 101, 30));
    struct Case {
        int style;
        bool red, green, blue;
        const char* colour;
    };
    // Style 0 keeps the pixel. Styles 1, 2 and 3 put the mean of the ticked channels into red,
    // green or blue alone, and 4 puts it into all three. Halves go to the even number, so 150.5
    // falls to 150 (96 in hex) and 65.5 rises to 66 (42 in hex).
    const Case cases[] = {
        {0, false, false, false, "C8651E"},
        {1, true, true, false, "960000"},  // (200 + 101) / 2 = 150.5 -> 150
        {2, false, true, true, "004200"},  // (101 + 30) / 2 = 65.5 -> 66
        {3, true, true, true, "00006E"},   // 331 / 3 = 110.33 -> 110
        {4, false, false, true, "1E1E1E"},
        {4, false, false, false, "C8C8C8"},  // none chosen: red alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        auto f = form(cell, "1", "1", "x");
        f->OptColour[c.style]->click();
        f->ChkRed->setChecked(c.red);
        f->ChkGreen->setChecked(c.green);
        f->ChkBlue->setChecked(c.blue);
        EXPECT_EQ(body(page(*f)).value(0), QByteArray("<font color=") + c.colour + ">x</font>");
        EXPECT_EQ(gASCIIhtml.iColor, c.style);
        // With no channel ticked there is no mean to take, so red is used, and its box then shows
        // as ticked.
        if (!c.red && !c.green && !c.blue) {
            EXPECT_TRUE(f->ChkRed->isChecked());
        }
    }
}

TEST(AsciiColours, DectoWebColAndGetRgb) {
    struct Case {
        std::int32_t colour;
        const char* web;
        std::int16_t r, g, b;
    };
    // The low byte is red, so 0x563412 reads as 12, 34, 56. For -1 only the lower 24 bits count,
    // which gives white.
    const Case cases[] = {
        {0x0080FF, "FF8000", 255, 128, 0},   {0, "000000", 0, 0, 0},
        {0xFFFFFF, "FFFFFF", 255, 255, 255}, {0x563412, "123456", 0x12, 0x34, 0x56},
        {0x00000A, "0A0000", 10, 0, 0},      {-1, "FFFFFF", 255, 255, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frmASCIIWeb::DectoWebCol(c.colour), c.web) << c.colour;
        // The start value -1 is no possible channel value, so an output that is not written shows
        // up.
        std::int16_t r = -1, g = -1, b = -1;
        frmASCIIWeb::GetRgb(c.colour, r, g, b);
        EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(c.r, c.g, c.b)) << c.colour;
    }
}

TEST_F(AsciiPage, StopEndsThePageAfterTheCurrentLine) {
    auto f = form(picture(8, 8, kRed), "5", "6");
    f->CmbCharStyle->setCurrentIndex(acmBinaryNumbers);
    bool clicked = false;
    // The click is queued, so it arrives only when the page loop lets events through. The first
    // line is therefore finished with its five characters before the stop takes effect, and the
    // end tags still follow.
    frmASCIIWeb::setRandomSource([&] {
        if (!clicked) {
            clicked = true;  // Stop is clicked while the first line is drawn
            QMetaObject::invokeMethod(f->cmdStop, &QPushButton::click, Qt::QueuedConnection);
        }
        return 0.0;
    });
    const QByteArray written = page(*f);
    EXPECT_EQ(body(written), QList<QByteArray>{"<font color=FF0000>00000</font>"});
    EXPECT_TRUE(written.endsWith(kEnd));
    EXPECT_FALSE(f->cmdStop->isEnabled());
}

TEST_F(AsciiPage, AnExistingPageIsReplacedOnlyAfterYesInSingleMode) {
    const QString path = out_.file("old.htm");
    for (const std::uint8_t mode : {0, 1}) {
        for (const int answer : {int(vb::vbNo), int(vb::vbYes)}) {
            test::writeAll(path, "old");
            messages_.clear();
            answer_ = answer;
            auto f = form(quarters(), "2", "2");
            f->bSaveMode = mode;
            f->subSaveSettings();
            // Only single mode with the answer No keeps the old file. Mode 1 replaces it without a
            // question, whatever answer_ holds.
            const bool kept = mode == 0 && answer == vb::vbNo;
            EXPECT_EQ(f->subGenerate(path, "c"), !kept);
            EXPECT_EQ(test::readAll(path) == "old", kept);
            EXPECT_EQ(messages_,
                      mode == 0 ? std::vector<QString>{"File exists: " + path + "\r\nOverwrite?"}
                                : std::vector<QString>{});
        }
    }
}

TEST_F(AsciiPage, AnErrorLeavesNoPartialPageAndTheFormAtRest) {
    // The grid has 300 * 40 = 12000 characters, far more than the 2000 bytes allowed further down,
    // so writing is sure to fail partway.
    auto f = form(picture(64, 64, kRed, {{5, 5, kBlue}}), "300", "40");
    f->subSaveSettings();
    EXPECT_FALSE(f->subGenerate(out_.file("missing/page.htm"), "c"));
    EXPECT_EQ(reports_, QStringList{"subGenerate"});
    EXPECT_FALSE(QFileInfo::exists(out_.file("missing")));

    // The disk fills while the page is written over an older one.
    const QString path = out_.file("page.htm");
    test::writeAll(path, "older page");
    bool failed = false;
    {
        // The limit ends with this block, before the checks read the files again.
        test::ScopedFileSizeLimit limit(2000);
        failed = !f->subGenerate(path, "c");
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(reports_.size(), 2);
    EXPECT_EQ(test::readAll(path), "older page");
    // Hidden files are listed too, so that a leftover temporary file would be noticed.
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.htm"});
    EXPECT_TRUE(f->cmdGenerate->isEnabled());
    EXPECT_FALSE(f->cmdStop->isEnabled());
    EXPECT_FALSE(f->pb->Visible());
}

namespace {

// Every element of `tag` below `node`, in document order.
void collect(GumboNode* node, GumboTag tag, std::vector<GumboNode*>& found) {
    // Text and comment nodes have no children, and reading v.element on them would use the wrong
    // member of the union.
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    if (node->v.element.tag == tag)
        found.push_back(node);
    // An element is stored before its children are visited, which gives document order and lets
    // the caller take the first match as the first in the page.
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        collect(static_cast<GumboNode*>(children.data[i]), tag, found);
}

// The text below `node`, entities decoded.
QString text(GumboNode* node) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
        return QString::fromUtf8(node->v.text.text);
    QString all;
    if (node->type == GUMBO_NODE_ELEMENT) {
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            all += text(static_cast<GumboNode*>(children.data[i]));
    }
    return all;
}

}  // namespace

TEST_F(AsciiPage, ParsedPageHoldsOnePreOfTheGridAndTheTextsAsTyped) {
    // Neighbouring pixels differ in red and blue, so the text is spread over many short elements
    // and has to join up again.
    QImage gradient(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            gradient.setPixel(x, y, qRgb(x * 6, y * 8, 255 - x * 6));
    const QString custom = "<p>&\u00E9\"'";
    auto f = form(gradient, "37", "11", custom);
    f->fItalic->setChecked(true);
    f->cboFonts->setEditText("Deja'Vu \"Mono\"");
    const QString caption = "A <b>&</b> \u00FCber \"it's\"";
    const QByteArray bytes = page(*f, caption);
    // Where char is signed, bytes from 0x80 up are negative, so this refuses them together with
    // zero bytes.
    for (const char c : bytes)
        ASSERT_TRUE(c > 0) << "the page is plain ASCII";

    // The nodes point into this output, and some of their fields into the parsed bytes, so both
    // have to live until the last check.
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(),
                                                   std::size_t(bytes.size()));
    std::vector<GumboNode*> pres, titles, faces;
    collect(output->root, GUMBO_TAG_PRE, pres);
    collect(output->root, GUMBO_TAG_TITLE, titles);
    collect(output->root, GUMBO_TAG_FONT, faces);
    ASSERT_EQ(pres.size(), 1u);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(text(titles[0]), caption);
    const GumboAttribute* face =
        gumbo_get_attribute(&static_cast<GumboNode*>(faces.at(0))->v.element.attributes, "face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(QString::fromUtf8(face->value), "Deja'Vu \"Mono\"");

    QStringList lines = text(pres[0]).split(u'\n');
    // The parser turns CR LF into LF, so the blank lines around the cells are empty strings here.
    // A line of cells has 37 characters and is not removed.
    lines.removeAll(QString());
    ASSERT_EQ(lines.size(), 11);
    const QString repeat = QString(custom).remove(' ');
    // The count runs on over the lines. The repeat has 7 characters, so the first line starts at
    // index 1 with p and the second at 38 % 7 = 3 with &.
    qsizetype n = 0;
    for (const QString& line : lines) {
        ASSERT_EQ(line.size(), 37);
        for (const QChar c : line)
            EXPECT_EQ(c, repeat[++n % repeat.size()]);
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
}
