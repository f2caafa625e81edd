// Loading, saving and exchanging whole images at control level.
#include "imagebox/icBitmap/codecs/TiffCodec.h"
#include "imagebox/zmImage/TTifPageList.h"
#include "imagebox/zmImage/TzmFileDialog.h"
#include "imagebox/zmImage/TzmImage.h"
#include "tests/imagebox/zmImage/ZmImageFixtures.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// A small HTTP server that keeps the request it receives and answers 200 once the body is
// complete. Its handlers run on the test's own thread, so it can answer only while PostImage lets
// events be processed. Received bytes go into a single buffer, so each post that is to be
// inspected needs a server of its own.
class Loopback {
public:
    Loopback() {
        // Port 0 lets the system choose a free port, which url() then reads back, so tests running
        // side by side do not collide.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                    // A request can arrive in several pieces, so the bytes are collected and the
                    // checks below start again from the beginning with each piece.
                    request_ += socket->readAll();
                    const qsizetype end = request_.indexOf("\r\n\r\n");
                    // Header names may come in any case. Lowering the copy does not move any byte,
                    // so the position found is also valid in the original request.
                    const qsizetype at = request_.toLower().indexOf("content-length:");
                    if (end < 0 || at < 0)
                        return;
                    // The name with its colon is 15 characters long; what follows up to the
                    // carriage return is the number, so "Content-Length: 312" gives 312.
                    const qsizetype length =
                        request_.mid(at + 15, request_.indexOf('\r', at) - at - 15)
                            .trimmed()
                            .toLongLong();
                    // The four extra bytes are the blank line after the headers. With the headers
                    // ending at 200 and a length of 312, the answer waits for 516 bytes; answering
                    // earlier could cut the upload short.
                    if (request_.size() < end + 4 + length)
                        return;
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    // Closes only after the pending answer has been written, in line with the
                    // Connection: close header.
                    socket->disconnectFromHost();
                });
        });
    }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/upload").arg(server_.serverPort());
    }
    const QByteArray& request() const { return request_; }

private:
    QTcpServer server_;
    QByteArray request_;
};

}  // namespace

TEST(ExchangeTest, LoadFromFileTakesTheImageAndAFailedLoadKeepsEverything) {
    ScratchDir dir;
    TicBitmap picture = Gradient(40, 30);
    const QString good = SaveFixture(dir, QStringLiteral("good.png"), picture);
    // The first two letters pass for a BMP, but the header after them is nonsense. The file thus
    // gets past the format check that stops text.txt and fails inside the reader.
    writeAll(dir.file("bad.bmp"), QByteArray("BM") + QByteArray(20, '\x7f'));
    writeAll(dir.file("text.txt"), "hello");

    TzmImage c;
    // The window is smaller than the 40 x 30 picture, so there is room to scroll and the position
    // 9 set below can hold.
    c.SetClientSize(20, 20);
    c.LoadFromFile(good);
    EXPECT_EQ(c.LastFileName(), good);
    EXPECT_EQ(Colors(*c.Bitmap()), Colors(picture));
    // The selection, its use and the scroll position are given values other than their defaults,
    // since a failed load that reset them could not be noticed otherwise.
    c.Bitmap()->SelectRectangle(2, 3, 10, 12);
    c.Bitmap()->SetUseSelection(true);
    c.SetScrollBarHorizPos(9);

    const struct {
        QString path;
        QString message;
    } failures[] = {
        {dir.file("missing.jpg"), QStringLiteral("File not found: missing.jpg")},
        {dir.file("text.txt"), QStringLiteral("File is not a supported graphics format")},
        {dir.file("bad.bmp"), QString()},  // the reader's own message
    };
    for (const auto& f : failures) {
        const QString message = ErrorOf([&] { c.LoadFromFile(f.path); });
        EXPECT_FALSE(message.isEmpty()) << f.path.toStdString();
        // An empty expected text means that any message will do, because the wording is the
        // reader's own. For the missing file the message names the file without its folder.
        if (!f.message.isEmpty()) {
            EXPECT_EQ(message, f.message);
        }
        EXPECT_EQ(c.LastFileName(), good);
        EXPECT_EQ(Colors(*c.Bitmap()), Colors(picture));
        EXPECT_EQ(c.Bitmap()->SelKind(), 1);
        EXPECT_TRUE(c.Bitmap()->UseSelection());
        EXPECT_EQ(c.ScrollBarHorizPos(), 9);
    }
}

TEST(ExchangeTest, SaveToFileWritesOnlyTheSelectionAndKeepsTheImage) {
    ScratchDir dir;
    TzmImage c;
    Show(c, Gradient(30, 20));
    // Both corners belong to the selection: 14 - 5 + 1 = 10 columns and 9 - 4 + 1 = 6 rows, the
    // size of the saved file.
    c.Bitmap()->SelectRectangle(5, 4, 14, 9);
    c.Bitmap()->SetUseSelection(true);
    const std::vector<TColor> before = Colors(*c.Bitmap());

    c.SaveToFile(dir.file("part.bmp"));
    // The second save relies on the first having left the selection in place, or the JPEG would
    // come out 30 pixels wide. JPEG does not keep exact colours, so only its width is compared.
    c.SaveToFile(dir.file("part.jpg"));
    TicBitmap saved;
    saved.LoadImageFile(dir.file("part.bmp"), 1);
    EXPECT_EQ(saved.Width(), 10);
    EXPECT_EQ(saved.Height(), 6);
    EXPECT_EQ(Colors(saved), Colors(*c.Bitmap(), 5, 4, 14, 9));
    saved.LoadImageFile(dir.file("part.jpg"), 1);
    EXPECT_EQ(saved.Width(), 10);
    EXPECT_EQ(c.LastFileName(), dir.file("part.jpg"));

    EXPECT_EQ(c.ImageWidth(), 30);
    EXPECT_EQ(Colors(*c.Bitmap()), before);
    EXPECT_EQ(c.Bitmap()->SelKind(), 1);
    EXPECT_EQ(c.Bitmap()->SelX1(), 5);
    EXPECT_EQ(c.Bitmap()->SelY2(), 9);
    EXPECT_TRUE(c.Bitmap()->UseSelection());

    // A failed save keeps them too and leaves LastFileName alone.
    EXPECT_EQ(ErrorOf([&] { c.SaveToFile(dir.file("part.xyz")); }),
              QStringLiteral("File extension is not a supported graphics format"));
    // The name is taken over only after a successful save, so it still points to the last file
    // that was written.
    EXPECT_EQ(c.LastFileName(), dir.file("part.jpg"));
    EXPECT_TRUE(c.Bitmap()->UseSelection());
}

TEST(ExchangeTest, HandingOutAGroup4TiffKeepsTheColours) {
    ScratchDir dir;
    TzmImage c;
    Show(c, Gradient(16, 8));
    c.SetCompression(cmGroup4);
    c.SaveToFile(dir.file("fax.tif"));
    // Working out the size with Group 4 set is a second way to reach the conversion to black and
    // white, and it must not touch the control's image either.
    EXPECT_GT(c.NewFileSize(gfTIF), 0);
    EXPECT_EQ(c.ColorFormat(), cf24bit);
    EXPECT_EQ(Colors(*c.Bitmap()), Colors(Gradient(16, 8)));
    TicBitmap saved;
    saved.LoadImageFile(dir.file("fax.tif"), 1);
    // The file is one-bit while the control stays at 24 bits, so the reduction was made for the
    // output alone.
    EXPECT_EQ(saved.ColorFormat(), cfMonoBW);
}

TEST(ExchangeTest, WriteBinaryUsesTheTiffPageListBeforeTheImage) {
    TzmImage c;
    // With neither an image nor listed pages there is nothing to encode, and the result is empty
    // instead of an error.
    EXPECT_TRUE(c.WriteBinary(gfTIF).isEmpty());
    // Position 0 appends, so the pages are 5, 6 and 7 pixels wide in that order, and page 3 is the
    // one of width 7.
    for (int i = 1; i <= 3; ++i)
        c.TifPages().Insert(Gradient(4 + i, 3), 0);
    const QByteArray pages = c.WriteBinary(gfTIF);
    ASSERT_FALSE(pages.isEmpty());
    // A little-endian header whose first directory lies at offset 8, directly behind it. The
    // length is passed because the zero bytes would otherwise end the text early.
    EXPECT_EQ(pages.left(8), QByteArray("II*\0\x08\0\0\0", 8));
    EXPECT_EQ(codecs::TiffCodec::PageCount(codecs::SpanOf(pages)), 3);
    EXPECT_EQ(c.ImageCountBinary(gfTIF, pages), 3);
    TicBitmap third;
    third.ReadBinary(pages, 3);
    EXPECT_EQ(third.Width(), 7);

    // With an image the other formats encode the image; Clear keeps the page lists.
    c.NewImage(5, 5);
    // The 54 bytes of headers are followed by five rows; 5 pixels take 15 bytes, padded to 16, so
    // the file has 54 + 80 = 134 bytes.
    EXPECT_EQ(c.WriteBinary(gfBMP).size(), 54 + 5 * 16);
    // Having an image loaded does not make WriteBinary return a PDF here, while NewFileSize still
    // reports a size for one.
    EXPECT_TRUE(c.WriteBinary(gfPDF).isEmpty());
    EXPECT_GT(c.NewFileSize(gfPDF), 0);
    c.Clear();
    EXPECT_TRUE(c.WriteBinary(gfJPG).isEmpty());
    EXPECT_EQ(c.TifPages().Count(), 3);
    EXPECT_EQ(c.PictureData().size(), 0);
}

TEST(ExchangeTest, ReadBinaryDecodesAndRefusesGifWithoutLzwBeforeAnythingChanges) {
    ScratchDir dir;
    TicBitmap picture = Gradient(9, 7);
    picture.SetTransparent(true);
    const QByteArray png = picture.WriteBinary(gfPNG, true, 90);
    TicBitmap palette = PaletteImage(8, 6, 4);
    const QByteArray gif = palette.WriteBinary(gfGIF, true, 90);

    TzmImage c;
    // Loading from a file first gives LastFileName a value, so that the later check can show
    // ReadBinary clearing it.
    c.LoadFromFile(SaveFixture(dir, QStringLiteral("first.bmp"), palette));
    c.ReadBinary(gfPNG, png);
    EXPECT_EQ(Colors(*c.Bitmap()), Colors(picture));
    EXPECT_EQ(c.LastFileName(), QString());
    EXPECT_FALSE(c.Transparent());  // not taken over from the reader

    // With LZW off, GIF data is refused whichever format is named. Named as GIF it gets the
    // specific message, named as JPEG the general one; in both cases the image from the PNG stays.
    c.SetUseLZW(false);
    EXPECT_EQ(ErrorOf([&] { c.ReadBinary(gfGIF, gif); }),
              QStringLiteral("Reading of GIF format not supported"));
    EXPECT_EQ(ErrorOf([&] { c.ReadBinary(gfJPG, gif); }),
              QStringLiteral("The ReadBinary method has failed to read an image."));
    EXPECT_EQ(Colors(*c.Bitmap()), Colors(picture));
    // The same bytes decode once LZW is back on, so the refusals came from the setting and not
    // from the data.
    c.SetUseLZW(true);
    c.ReadBinary(gfGIF, gif);
    EXPECT_EQ(Colors(*c.Bitmap()), Colors(palette));

    // The page number applies to TIFF data read as gfTIF only.
    TTifPageList list;
    for (int i = 1; i <= 3; ++i)
        list.Insert(Gradient(10 * i, 2), 0);
    const QByteArray tiff = list.Encode();
    // The pages are 10, 20 and 30 pixels wide, so the width tells which one was read: number 2
    // gives 20.
    c.SetReadImageNumber(2);
    c.ReadBinary(gfTIF, tiff);
    EXPECT_EQ(c.ImageWidth(), 20);
    // The data is recognised as TIFF although BMP is named, but the page number is not applied
    // then, so page 1 with its width of 10 is read.
    c.ReadBinary(gfBMP, tiff);
    EXPECT_EQ(c.ImageWidth(), 10);
}

TEST(ExchangeTest, ImageCountCountsPagesWithoutLoading) {
    ScratchDir dir;
    TicBitmap palette = PaletteImage(8, 5, 5);
    const QString gif = SaveFixture(dir, QStringLiteral("one.gif"), palette);
    TTifPageList list;
    for (int i = 0; i < 5; ++i)
        list.Insert(PaletteImage(1, 8 + i, 4), 0);
    writeAll(dir.file("five.tif"), list.Encode());
    TicBitmap pdfSource = Gradient(4, 4);
    const QString pdf = SaveFixture(dir, QStringLiteral("doc.pdf"), pdfSource);

    TzmImage c;
    EXPECT_EQ(c.ImageCount(gif), 1);
    EXPECT_EQ(c.ImageCount(dir.file("five.tif")), 5);
    // PDF can be written but its pages are not counted, so the file is turned down like an unknown
    // format.
    EXPECT_EQ(ErrorOf([&] { c.ImageCount(pdf); }),
              QStringLiteral("File is not a supported graphics format"));
    // Here the message carries the path as it was given, while LoadFromFile names only the file.
    EXPECT_EQ(ErrorOf([&] { c.ImageCount(dir.file("none.tif")); }),
              QStringLiteral("File not found: ") + dir.file("none.tif"));
    // The scheme in capitals still has to be taken as a URL; the error would otherwise be the one
    // for a missing file.
    EXPECT_EQ(ErrorOf([&] { c.ImageCount(QStringLiteral("HTTP://127.0.0.1:9/five.tif")); }),
              QStringLiteral("Cannot access file at given URL."));
    // For formats other than TIFF the answer is 1 without a look at the data, as this text is no
    // JPEG.
    EXPECT_EQ(c.ImageCountBinary(gfJPG, QByteArray("anything")), 1);
    EXPECT_EQ(c.ImageCountBinary(gfTIF, readAll(dir.file("five.tif"))), 5);
    EXPECT_FALSE(c.ImageLoaded());
}

TEST(ExchangeTest, NewImageAndClear) {
    TzmImage c;
    // NewImage fills the area with the brush colour, so that has to be set first; 7 x 5 gives the
    // 35 equal pixels compared below.
    c.SetBrushColor(RGBColor(0x33, 0x66, 0x99));
    c.NewImage(7, 5);
    EXPECT_EQ(c.ColorFormat(), cf24bit);
    EXPECT_EQ(Colors(*c.Bitmap()), std::vector<TColor>(35, RGBColor(0x33, 0x66, 0x99)));
    EXPECT_EQ(c.LastFileName(), QString());

    // A negative width is refused before the old image is given up, so the width stays 7.
    EXPECT_FALSE(ErrorOf([&] { c.NewImage(-1, 5); }).isEmpty());
    EXPECT_EQ(c.ImageWidth(), 7);

    c.TifPages().Insert(*c.Bitmap(), 0);
    c.AddFormVar(QStringLiteral("a"), QStringLiteral("b"));
    // Clear drops the image only. The page list and the form variables were filled on their own
    // and have to be emptied on their own.
    c.Clear();
    EXPECT_FALSE(c.ImageLoaded());
    EXPECT_EQ(c.TifPages().Count(), 1);
    EXPECT_EQ(c.FormVars().size(), 1);
}

TEST(ExchangeTest, FileDialogsPreselectAppendAndLoad) {
    ScratchDir dir;
    TzmImage c;
    c.NewImage(4, 4);
    std::vector<TzmFileDialog::Request> asked;
    std::optional<TzmFileDialog::Result> answer;
    // The runner takes the place of the real file dialog: it records what was asked and returns
    // the prepared answer, where an empty one means Cancel. It refers to local variables, so it
    // has to be removed before they go out of scope.
    TzmFileDialog::SetRunner([&](const TzmFileDialog::Request& r) {
        asked.push_back(r);
        return answer;
    });

    // The preselected save filter follows LastFileName's extension, case and all.
    const std::pair<const char*, int> preselect[] = {{"a.bmp", 1},  {"a.jpeg", 2}, {"b.JPG", 8},
                                                     {"a.wbmp", 6}, {"a.png", 4},  {"a.tif", 8},
                                                     {"noext", 8}};
    // The comparison is case-sensitive: "a.jpeg" finds entry 2, but "b.JPG" matches nothing and
    // gets entry 8, as does a name without an extension. Entry 8 is also the one for "a.tif".
    for (const auto& [name, index] : preselect) {
        const QString path = dir.file(QString::fromLatin1(name));
        // SaveToFile picks the format from the extension and fails without one. The bare name is
        // therefore written by hand and loaded, which sets LastFileName just as well.
        if (path.contains(QLatin1Char('.'))) {
            c.SaveToFile(path);
        } else {
            writeAll(path, c.WriteBinary(gfBMP));
            c.LoadFromFile(path);
        }
        ASSERT_EQ(c.LastFileName(), path);
        answer.reset();
        EXPECT_FALSE(c.SaveDialog());
        ASSERT_FALSE(asked.empty());
        EXPECT_TRUE(asked.back().Save);
        EXPECT_EQ(asked.back().FilterIndex, index) << name;
    }

    // The chosen entry's extension is always appended.
    answer = TzmFileDialog::Result{dir.file("scan.tif"), 8};
    // The name already ends in .tif, yet entry 8 adds its own extension again, so the file becomes
    // scan.tif.tif.
    EXPECT_TRUE(c.SaveDialog());
    EXPECT_TRUE(QFile::exists(dir.file("scan.tif.tif")));
    EXPECT_EQ(c.LastFileName(), dir.file("scan.tif.tif"));
    EXPECT_EQ(c.ImageCount(dir.file("scan.tif.tif")), 1);

    answer = TzmFileDialog::Result{dir.file("scan.tif.tif"), 9};
    // A fresh control has no last file, and its load dialog starts with entry 9 selected.
    TzmImage loader;
    EXPECT_TRUE(loader.LoadDialog());
    EXPECT_FALSE(asked.back().Save);
    EXPECT_EQ(asked.back().FilterIndex, 9);
    EXPECT_EQ(loader.ImageWidth(), 4);
    EXPECT_EQ(loader.LastFileName(), dir.file("scan.tif.tif"));
    answer.reset();
    EXPECT_FALSE(loader.LoadDialog());
    // Restores the normal dialog; the runner would otherwise keep references to variables of a
    // finished test.
    TzmFileDialog::SetRunner({});

    // The input alternates between labels and patterns separated by bars. The patterns are put in
    // brackets with spaces between them, replacing a bracketed list already in the label: "All
    // Image Files|*.bmp;*.tif" becomes "All Image Files (*.bmp *.tif)".
    const QStringList filters = TzmFileDialog::NameFilters(
        QStringLiteral("JPEG Files (*.jpg, *.jpeg)|*.jpg;*.jpeg|All Image Files|*.bmp;*.tif"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("JPEG Files (*.jpg *.jpeg)"),
                                    QStringLiteral("All Image Files (*.bmp *.tif)")}));
}

TEST(ExchangeTest, PostImageSendsTheEncodedImageWithTheFormVariables) {
    TzmImage c;
    Show(c, Gradient(6, 6));
    {
        Loopback server;
        c.AddFormVar(QStringLiteral("album"), QStringLiteral("holiday"));
        EXPECT_TRUE(
            c.PostImage(server.url(), QStringLiteral("pic.png"), QStringLiteral("upload"), gfPNG));
        EXPECT_EQ(c.PostReturnCode(), 200);
        EXPECT_TRUE(server.request().contains("\x89PNG"));
        EXPECT_TRUE(server.request().contains("name=\"album\""));
        EXPECT_TRUE(server.request().contains("filename=\"pic.png\""));
        // The variables serve one post only, so they do not leak into the next request.
        EXPECT_TRUE(c.FormVars().isEmpty());
    }
    {
        // The TIFF page list is posted in place of the image, with the control's user agent;
        // the password never goes over plain http.
        Loopback server;
        // Two pages are listed while the control also holds its 6 x 6 image; counting two pages in
        // the upload proves that the list was sent.
        c.TifPages().Insert(Gradient(3, 3), 0);
        c.TifPages().Insert(Gradient(3, 3), 0);
        c.SetHTTPUserAgent(QStringLiteral("PixmoorTestAgent/1"));
        c.SetURLUserName(QStringLiteral("user"));
        c.SetURLPassword(QStringLiteral("secret"));
        EXPECT_TRUE(c.PostImage(server.url(), QStringLiteral("pages.tif"), QStringLiteral("upload"),
                                gfTIF));
        // The upload starts at the TIFF signature inside the form data. The closing boundary stays
        // attached behind it, which does not matter, as pages are found through offsets counted
        // from the start.
        const QByteArray body = server.request().mid(server.request().indexOf("II*"));
        EXPECT_EQ(codecs::TiffCodec::PageCount(codecs::SpanOf(body)), 2);
        EXPECT_TRUE(server.request().contains("PixmoorTestAgent/1"));
        EXPECT_FALSE(server.request().toLower().contains("authorization"));
    }
    c.AddFormVar(QStringLiteral("a"), QStringLiteral("1"));
    // Nothing is expected to listen on this port, so the connection fails. The result is false
    // instead of an exception, and the form variables are cleared just as after a successful post.
    EXPECT_FALSE(c.PostImage(QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("x.jpg"),
                             QStringLiteral("f"), gfJPG));
    EXPECT_TRUE(c.FormVars().isEmpty());
}
