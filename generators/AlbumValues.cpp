/*
 * Supplies the names, escaped HTML pieces and file output that both album page kinds share.
 * AlbumValues derives folder and page names from the title, and the escape functions prepare texts
 * for the place where they will stand. Pages travel as lists of lines until fncWritePage has
 * fncPageBytes encode them and saves the result. Escaping has to happen before that step, because
 * the encoder adds character references of its own. The code page table is the one piece of state
 * kept between calls.
 */
#include "generators/AlbumValues.h"

#include <QHash>
#include <QSaveFile>

#include <iconv.h>

#include <array>

namespace pixmoor {

// Folder and page names both start from this value, so links and files agree. A title "A/B" gives
// "AB" and the folder "MyImages_AB".
QString AlbumValues::fileTitle() const {
    return AlbumText::fncFileNamePart(title);
}

QString AlbumValues::imageFolder() const {
    return QStringLiteral("MyImages_") + fileTitle();
}

QString AlbumValues::detailPageName(const QString& displayName) const {
    return fileTitle() + QLatin1Char('_') + AlbumText::fncFileNamePart(displayName) +
           QStringLiteral(".html");
}

namespace AlbumText {
namespace {

// Code points of windows-1250 above ASCII and the byte of each, read from iconv once.
const QHash<char32_t, char>& albumCodePage() {
    // Filled on the first call and kept until the program ends; C++ runs the initialisation of a
    // local static once, even with several threads.
    static const QHash<char32_t, char> table = [] {
        QHash<char32_t, char> map;
        iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1250");
        // Without a converter the table stays empty, and fncPageBytes then writes each character
        // above ASCII as a numeric reference.
        if (cd == iconv_t(-1))
            return map;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            char in = char(byte);
            std::array<char, 8> out{};
            char* inPtr = &in;
            char* outPtr = out.data();
            std::size_t inLeft = 1;
            std::size_t outLeft = out.size();
            // Puts the converter back into its initial state, so a failed byte cannot affect the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // One UTF-32 character fills 4 of the 8 output bytes, so exactly 4 must be left over.
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) || outLeft != 4)
                continue;  // a byte the code page leaves undefined
            // Joins the little-endian bytes whatever the byte order of the machine. Byte 0xA3
            // arrives as 41 01 00 00 and is stored under U+0141. The unsigned view keeps bytes
            // above 0x7F from turning negative.
            const auto* u = reinterpret_cast<const unsigned char*>(out.data());
            map.insert(char32_t(u[0] | u[1] << 8 | u[2] << 16 | u[3] << 24), in);
        }
        iconv_close(cd);
        return map;
    }();
    return table;
}

bool albumIsControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

QString fncEscapeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                out += QLatin1String("&amp;");
                break;
            case u'<':
                out += QLatin1String("&lt;");
                break;
            case u'>':
                out += QLatin1String("&gt;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

QString fncEscapeAttribute(const QString& text) {
    // The text escape comes first; run after the quotes, it would escape the ampersands of their
    // references again.
    QString out = fncEscapeText(text);
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

QString fncEscapePath(const QString& path) {
    QString out;
    out.reserve(path.size());
    for (const char32_t c : path.toUcs4()) {
        // The percent sign is in the list because a browser would otherwise read a typed "%20" as
        // a blank.
        const bool encode = albumIsControl(c) || c == U'%' || c == U'#' || c == U'?' ||
                            c == U'"' || c == U'\'' || c == U'<' || c == U'>' || c == U'&';
        if (!encode) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        // Each byte becomes a percent sign and two upper-case hex digits, padded with zero: "#"
        // gives "%23" and a tab "%09".
        for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
            out += QStringLiteral("%%1").arg(int(static_cast<unsigned char>(byte)), 2, 16,
                                            QLatin1Char('0')).toUpper();
    }
    return out;
}

QString fncFileNamePart(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c != QLatin1Char('/') && !albumIsControl(c.unicode()))
            out += c;
    return out;
}

QStringList fncPageHead(const AlbumValues& values, const char* comment, const QString& title) {
    return {
        QLatin1String(comment),
        QString(),
        QStringLiteral("<html>"),
        QString(),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\""),
        QStringLiteral("content=\"text/html; charset=windows-1250\">"),
        QStringLiteral("<title>") + fncEscapeText(title) + QStringLiteral("</title>"),
        QStringLiteral("</head>"),
        QString(),
        QStringLiteral("<body ") + values.pageBackground + QStringLiteral(" link=") + values.linkColour +
            QStringLiteral(" bgcolor=") + values.pageColour + QLatin1Char('>'),
    };
}

// A hidden name or size leaves its place empty but keeps the tags, so the caption has the same
// structure for each picture. A shown size reads like "1600 x 1200".
QString fncCaptionBlock(const AlbumValues& values, const AlbumRow& row) {
    const QString name = row.showName ? fncEscapeText(row.displayName) : QString();
    const QString size = row.showSize
                             ? QString::number(row.width) + QStringLiteral(" x ") + QString::number(row.height)
                             : QString();
    return QStringLiteral("<font face= '") + fncEscapeAttribute(values.fontName) +
           QStringLiteral("' size=") + values.fontSize + QStringLiteral(" color=") +
           values.fontColour + QStringLiteral("><b>") + name + QStringLiteral("</b><br>") + size +
           QStringLiteral("</font>");
}

// The file name goes in unescaped, so pass a plain name without quotes or special characters.
QString fncNavigationTag(const AlbumValues& values, const char* file) {
    return QStringLiteral("<img border=0 src='") + fncEscapePath(values.imageFolder()) +
           QLatin1Char('\\') + QLatin1String(file) + QStringLiteral("'> ");
}

QByteArray fncPageBytes(const QStringList& lines) {
    const QHash<char32_t, char>& codePage = albumCodePage();
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes.reserve(bytes.size() + line.size() + 2);
        // Going by whole code points keeps a surrogate pair together: U+1F600 becomes the one
        // reference "&#128512;", not two halves.
        for (const char32_t c : line.toUcs4()) {
            if (c < 0x80) {
                bytes += char(c);
            } else if (const auto found = codePage.constFind(c); found != codePage.cend()) {
                bytes += found.value();
            } else {
                bytes += "&#" + QByteArray::number(std::uint32_t(c)) + ';';
            }
        }
        bytes += "\r\n";
    }
    return bytes;
}

// QSaveFile writes to a temporary file and puts it in place at commit. Leaving early with false
// discards that file, so an existing page stays as it was.
bool fncWritePage(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = fncPageBytes(lines);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

}  // namespace AlbumText
}  // namespace pixmoor
