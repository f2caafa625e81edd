// Web loading and posting against a server on the loopback address.
#include "imagebox/icBitmap/codecs/HttpTransfer.h"
#include "imagebox/icBitmap/icErrors.h"
#include "tests/imagebox/codecs/CodecFixtures.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// Answers every complete request with the response the test gives; keeps the requests.
class LoopbackServer {
public:
    using Responder = std::function<QByteArray(const QByteArray& request)>;

    // Port 0 lets the system pick a free port, which url() then reads from the server. The
    // handlers run on the test's own thread, so a client call under test must let events be
    // processed while it waits, or no answer is ever sent. They also capture this, so the object
    // has to stay where it was built.
    explicit LoopbackServer(Responder respond) : respond_(std::move(respond)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { read(socket); });
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    const QList<QByteArray>& requests() const { return requests_; }

    // The length is taken from the body, so the two cannot disagree. Each extra header must bring
    // its own line ending, because the empty line that closes the headers follows directly.
    static QByteArray Response(const QByteArray& status, const QByteArray& body,
                               const QByteArray& extraHeaders = {}) {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    // A request may arrive in several pieces, so bytes are gathered per socket until the headers
    // and the announced body are complete. With the headers ending at offset 100 and a length of
    // 20, nothing is answered before 124 bytes are there.
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Header names are case-insensitive, hence the lower-case copy. The original buffer is
        // left as it came, and that is what the tests get to see.
        const QByteArray headers = buffer.left(end).toLower();
        const qsizetype at = headers.indexOf("content-length:");
        const qsizetype length = at < 0 ? 0 : headers.mid(at + 15, headers.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        // The request is stored before the responder runs. The disconnect lets pending output go
        // out first, and clearing the buffer keeps an answered request from being counted again if
        // more bytes arrive.
        requests_.append(buffer);
        socket->write(respond_(buffer));
        socket->disconnectFromHost();
        buffer.clear();
    }

    QTcpServer server_;
    Responder respond_;
    QList<QByteArray> requests_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

// An empty text means that nothing was thrown, so a call that wrongly succeeds fails the
// comparison with the expected message. Exceptions of other types pass through to the test
// framework.
template <typename F>
QString ErrorOf(F&& call) {
    try {
        call();
    } catch (const EImageBoxError& e) {
        return e.message();
    }
    return QString();
}

}  // namespace

// The failures fall into stages with their own messages: the transfer itself (404, 401 or a scheme
// other than http), a body of no known type, and a known type that cannot be decoded.
TEST(WebTransferTest, LoadFromURLDecodesAndReportsEachFailure) {
    TicBitmap source = MakeImage(24, 7, 5);
    const QByteArray png = source.WriteBinary(gfPNG, false, 90);
    LoopbackServer server([&](const QByteArray& request) {
        if (request.startsWith("GET /image.png"))
            return LoopbackServer::Response("200 OK", png);
        if (request.startsWith("GET /text"))
            return LoopbackServer::Response("200 OK", "hello");
        // The PNG signature and header chunk take 8 + 25 = 33 bytes, so 60 bytes are enough to
        // recognise the type but cut the file short.
        if (request.startsWith("GET /broken"))
            return LoopbackServer::Response("200 OK", png.left(60));
        if (request.startsWith("GET /private"))
            return LoopbackServer::Response("401 Unauthorized", "", "WWW-Authenticate: Basic realm=\"x\"\r\n");
        return LoopbackServer::Response("404 Not Found", "");
    });

    TicBitmap image;
    image.LoadFromURL(server.url("/image.png"), "", "", 1, "PixmoorTest/1.0");
    EXPECT_EQ(Colors(image), Colors(source));
    EXPECT_TRUE(server.requests().last().contains("User-Agent: PixmoorTest/1.0"));

    const QString readFailed = "The ReadURL method has failed to read an image.";
    EXPECT_EQ(ErrorOf([&] { image.LoadFromURL(server.url("/missing"), "", "", 1, ""); }), readFailed);
    EXPECT_EQ(ErrorOf([&] { image.LoadFromURL("file:///etc/hostname", "", "", 1, ""); }), readFailed);
    EXPECT_EQ(ErrorOf([&] { image.LoadFromURL(server.url("/text"), "", "", 1, ""); }),
              "Image type specified is not a supported format.");
    EXPECT_EQ(ErrorOf([&] { image.LoadFromURL(server.url("/broken"), "", "", 1, ""); }),
              "The LoadFromURL method has failed to read an image.");
    // Credentials are never offered over plain http.
    EXPECT_EQ(ErrorOf([&] { image.LoadFromURL(server.url("/private"), "ann", "secret", 1, ""); }), readFailed);
    // The loop covers the requests of the whole test, so a header sent on a repeated attempt after
    // the 401 would be found as well.
    for (const QByteArray& request : server.requests())
        EXPECT_FALSE(request.toLower().contains("authorization"));
    EXPECT_EQ(Colors(image), Colors(source));  // failures kept the image
}

TEST(WebTransferTest, DownloadsAreLimitedInSize) {
    LoopbackServer server([](const QByteArray&) { return LoopbackServer::Response("200 OK", QByteArray(100000, 'x')); });
    // The same body of 100000 bytes is refused under a limit of 1000 and delivered whole under
    // 200000. The server also announces that length, so the test leaves open whether the refusal
    // comes from the header or from counting.
    codecs::HttpOptions options;
    options.maxBytes = 1000;
    EXPECT_THROW(codecs::HttpGet(QUrl(server.url("/big")), options), std::runtime_error);
    options.maxBytes = 200000;
    EXPECT_EQ(codecs::HttpGet(QUrl(server.url("/big")), options).size(), 100000);
}

TEST(WebTransferTest, PostImageSendsTheFormAndTheStatus) {
    // The responder captures this variable by reference, so changing it between the posts changes
    // the next answer.
    int status = 200;
    LoopbackServer server([&](const QByteArray&) {
        return LoopbackServer::Response(QByteArray::number(status) + " Whatever", "done");
    });
    TicBitmap image = MakeImage(8, 6, 4);
    int code = 0;
    EXPECT_TRUE(image.PostImage(server.url("/upload"), "pic.png", "file", 5, {"caption=Harbour", "album=2024"},
                                false, 90, code));
    EXPECT_EQ(code, 200);
    ASSERT_EQ(server.requests().size(), 1);
    // This refers into the server's list, so it is used up before the second post appends to that
    // list.
    const QByteArray& request = server.requests().first();
    EXPECT_TRUE(request.startsWith("POST /upload"));
    EXPECT_TRUE(request.contains("name=\"caption\"\r\n\r\nHarbour"));
    EXPECT_TRUE(request.contains("name=\"file\"; filename=\"pic.png\""));
    // Encoding the image again must give identical bytes for this search to succeed.
    EXPECT_TRUE(request.contains(image.WriteBinary(gfPNG, false, 90)));  // engine number 5 is PNG

    status = 500;
    EXPECT_FALSE(image.PostImage(server.url("/upload"), "pic.png", "file", 5, {}, false, 90, code));
    // The status is handed back even when the call returns false.
    EXPECT_EQ(code, 500);
}
