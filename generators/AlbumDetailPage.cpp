/*
 * Builds the HTML of one picture's page as a list of lines and leaves the writing of the file to
 * the caller. The metadata rows are made by fncMetadataLines and handed to fncLines, which puts
 * them below the description in the same table. The navigation names decide which of the links
 * appear. Both methods are static and keep nothing between calls. Names, titles and descriptions
 * are escaped where they are inserted, while colours and border sizes go in as they stand.
 */
#include "generators/AlbumDetailPage.h"
#include "platform/vb/Strings.h"

namespace pixmoor {

using namespace AlbumText;

namespace {

// "<a href='" + title "_" name ".html'>" + tag + "</a>", or "" without a name.
QString detailLink(const AlbumValues& values, const QString& name, const char* picture) {
    // A missing neighbour empties only the link. The cell around it is still written, so the bar
    // has five cells on the first and last page too.
    if (name.isEmpty())
        return {};
    // The address is built by detailPageName and fncEscapePath, as in the index cell, so both
    // pages lead to the same file. Title "Trip 50%" and name "Sea" give "Trip 50%25_Sea.html".
    return QStringLiteral("<a href='") + fncEscapePath(values.detailPageName(name)) +
           QStringLiteral("'>") + fncNavigationTag(values, picture) + QStringLiteral("</a>");
}

// One cell of the navigation bar.
QString detailNavCell(const AlbumValues& values, const char* align, const QString& link) {
    // The colour stands without quotes and is not escaped, so it has to be a colour text without
    // blanks.
    return QStringLiteral("<td width=20% height=19 align=") + QLatin1String(align) +
           QStringLiteral("><b><font face='") + fncEscapeAttribute(values.fontName) +
           QStringLiteral("' color=") + values.fontColour + QStringLiteral(" size=4>") + link +
           QStringLiteral("</b></font></td>");
}

// Opens a table row, cell, paragraph and font; the caller appends the content and the closing
// tags. Headings use size 3, values size 2.
QString detailMetadataFont(const AlbumValues& values, int size) {
    return QStringLiteral("<tr><td width=100%><p align=left><font size=") + QString::number(size) +
           QStringLiteral(" color=") + values.metadataColour + QStringLiteral(" face='") +
           fncEscapeAttribute(values.fontName) + QStringLiteral("'>");
}

}  // namespace

QStringList AlbumDetailPage::fncMetadataLines(
    const AlbumValues& values, const std::vector<std::pair<QString, QString>>& entries) {
    QStringList lines;
    bool exifHeading = false;
    bool iptcHeading = false;
    for (const auto& [entry, value] : entries) {
        // Skipped before the heading tests, so a group whose values are all empty gets no heading
        // either.
        if (value.isEmpty())
            continue;
        // The heading goes in front of the first entry of its kind that has a value. Entries are
        // neither sorted nor grouped here, so the list should already hold each kind together.
        if (entry.startsWith(QLatin1String("EXIF")) && !exifHeading) {
            lines << detailMetadataFont(values, 3) +
                         QStringLiteral("<br><b>EXIF Metadata</b></font></td></tr>");
            exifHeading = true;
        } else if (entry.startsWith(QLatin1String("IPTC")) && !iptcHeading) {
            lines << detailMetadataFont(values, 3) +
                         QStringLiteral("<br><b>IPTC Metadata</font></td></tr>");
            iptcHeading = true;
        }
        // The label is the entry without its first seven characters; an entry of seven characters
        // or fewer leaves the label empty. The value is escaped, the label is not.
        lines << detailMetadataFont(values, 2) + QStringLiteral("<b>") + entry.mid(7) +
                     QStringLiteral("</b> - ") + fncEscapeText(value) +
                     QStringLiteral("</font></td></tr>");
    }
    return lines;
}

QStringList AlbumDetailPage::fncLines(const AlbumValues& values, const AlbumRow& row,
                                      const Navigation& nav, const QString& description,
                                      const QStringList& metadata) {
    const QString face = fncEscapeAttribute(values.fontName);
    QStringList lines = fncPageHead(values, "<!-- Album Generated with Tarvik Folivo plugin -->", values.title);
    // Folder and file name are escaped one by one and joined with a backslash. The table opened
    // for the description stays open at the end of this list.
    lines << QStringList{
        QStringLiteral("<div align=\"center\"><center>"),
        QStringLiteral("<table border=0>"),
        QStringLiteral("<tr><td align=center>"),
        QStringLiteral("<img border=") + values.thumbnailBorder + QStringLiteral(" src='") +
            fncEscapePath(values.imageFolder()) + QLatin1Char('\\') +
            fncEscapePath(row.displayName + QStringLiteral(".jpg")) + QStringLiteral("'>"),
        QStringLiteral("<p align=center>") + fncCaptionBlock(values, row) +
            QStringLiteral("</p></td></tr></table></center></div>"),
        QStringLiteral("<div align=center><center><table border=0 width=50% height=25>"),
        QStringLiteral("<tr>") + detailNavCell(values, "right", detailLink(values, nav.first, "first.gif")) +
            QStringLiteral("</center>"),
        detailNavCell(values, "left", detailLink(values, nav.previous, "previous.gif")),
        detailNavCell(values, "center",
                      QStringLiteral("<a href='index.htm'>") + fncNavigationTag(values, "home.gif") +
                          QStringLiteral("</a>")),
        detailNavCell(values, "right", detailLink(values, nav.next, "next.gif")),
        detailNavCell(values, "left", detailLink(values, nav.last, "last.gif")) +
            QStringLiteral("</tr></table></font></b></div>"),
        QStringLiteral("<p align=center>&nbsp;</p><div align=center><center><table border=0 width=80%><tr>"),
        QStringLiteral("<td width=100%><div align=center><center><table border=0 width=95% bordercolor=") +
            values.containerBorderColour + QLatin1Char('>'),
        QStringLiteral("<tr><td width=100%><b><font size=4 color=") + values.fontColour +
            QStringLiteral(" face='") + face + QStringLiteral("'>Picture Description:</font></b></td></tr>"),
    };
    // Trim serves only the test; the description itself is written with its blanks.
    if (!vb::Trim(description).isEmpty())
        lines << QStringLiteral("<tr><td width=100%><p align=justify><font size=2 color=") +
                     values.fontColour + QStringLiteral(" face='") + face + QStringLiteral("'>") +
                     fncEscapeText(description) + QStringLiteral("</font></td></tr>");
    // These lines are finished table rows with their values already escaped, so they must not be
    // escaped again and have to come before the table is closed.
    lines << metadata;
    lines << QStringLiteral("</table></center></div></td></tr></table></center></div></font>")
          << QStringLiteral("</body></html>");
    return lines;
}

}  // namespace pixmoor
