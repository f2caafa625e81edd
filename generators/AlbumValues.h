#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace pixmoor {

// The values a web album run reads from its dialog once, shared by the index page and every
// detail page. Colours are colour texts ("#RRGGBB"); the other texts are as the controls hold
// them and are escaped where the pages write them.
struct AlbumValues {
    QString title;             // as typed, not trimmed
    QString pageBackground;    // "background='...'" or ""
    QString linkColour;
    QString pageColour;
    QString fontName;
    QString fontSize;          // "1" .. "5"
    QString fontColour;
    QString containerBorderSize;
    QString containerBorderColour;
    QString cellBackground;    // "background='...'", " bgcolor=#...", or ""
    QString thumbnailBorder;
    QString metadataColour;

    // "MyImages_" + the title as a file-name part.
    QString imageFolder() const;
    // The page of a row: title + "_" + display name + ".html", as a file-name part.
    QString detailPageName(const QString& displayName) const;
    // The title as a part of a file name: "/" and control characters left out, so every file
    // the album writes stays inside its folder.
    QString fileTitle() const;
};

// The values of one basket row on both pages.
struct AlbumRow {
    QString displayName;
    QString thumbnailFile;  // display name + "_thumb.jpg", or "" when no picture was made
    bool showName = false;
    bool showSize = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

namespace AlbumText {

// Text content: "&", "<" and ">" as character references.
QString fncEscapeText(const QString& text);
// An attribute value: as text, and the two quote characters as references too.
QString fncEscapeAttribute(const QString& text);
// A relative link or picture path: characters that would end the value or change how the
// address is read ("%", "#", "?", quotes, "<", ">", "&" and control characters) are
// percent-encoded (UTF-8). Blanks and the backslash stay.
QString fncEscapePath(const QString& path);

// A name as it stands in the file system: "/" and control characters left out.
QString fncFileNamePart(const QString& text);

// Lines 1 to 11 of both page kinds: the comment, the head with the charset and `title` (text,
// escaped here), and the body with its background, link and page colours.
QStringList fncPageHead(const AlbumValues& values, const char* comment, const QString& title);

// "<font face= '" font "' size=" size " color=" colour "><b>" name "</b><br>" size text
// "</font>", shared by the index cell and the detail page.
QString fncCaptionBlock(const AlbumValues& values, const AlbumRow& row);

// The navigation picture tag of `file` ("first.gif" ...): "<img border=0 src='" + image folder
// + "\" + file + "'> ", ending with a blank.
QString fncNavigationTag(const AlbumValues& values, const char* file);

// The page's bytes: the lines joined and ended by CR LF, in windows-1250 (the charset the
// pages declare); a character that code page lacks becomes "&#N;".
QByteArray fncPageBytes(const QStringList& lines);

// Writes a page in one piece, replacing a file of that name only when complete. False when it
// could not be written.
bool fncWritePage(const QString& path, const QStringList& lines);

}  // namespace AlbumText
}  // namespace pixmoor
