/*
 * Assembles the album's index page in memory, from the page head to the closing tags. For each
 * picture the caller asks fncClosesRow once and passes the answer to subAddCell, then takes the
 * whole page from fncLines. The column counter and the growing list of lines are the only state
 * that changes.
 */
#include "generators/AlbumIndexPage.h"

namespace pixmoor {

using namespace AlbumText;

// The page keeps a reference to the values, not a copy, so they must outlive it.
AlbumIndexPage::AlbumIndexPage(const AlbumValues& values) : values_(values) {
    lines_ = fncPageHead(values, "<!-- Album Generated with Tarvik Folivo Plugin -->",
                         values.title + QStringLiteral(": Web Album"));
    lines_ << QStringLiteral("<div align=\"center\"><center>")
           << QStringLiteral("<p align=center><font size=5 face= '") + fncEscapeAttribute(values.fontName) +
                  QStringLiteral("' color=") + values.fontColour + QStringLiteral("><b>") +
                  fncEscapeText(values.title) + QStringLiteral("</b></font></p>")
           << QStringLiteral("<table border= ") + values.containerBorderSize +
                  QStringLiteral(" cellpadding=\"4\" cellspacing=\"4\" bordercolor=") +
                  values.containerBorderColour + QStringLiteral(" > ")
           << QStringLiteral("<tr>");
}

// With perRow 3 the counter goes 0, 1, 2 and the third call returns true and starts again at 0.
// Each call moves the counter, so ask once per cell and with the same perRow, which must be at
// least 1 for rows to break.
bool AlbumIndexPage::fncClosesRow(std::int32_t perRow) {
    if (column_ == perRow - 1) {
        column_ = 0;
        return true;
    }
    ++column_;
    return false;
}

QString AlbumIndexPage::fncThumbnailCell(const AlbumValues& values, const AlbumRow& row) {
    const QString q(QLatin1Char('"'));
    return QStringLiteral("<td align=\"center\" valign=\"bottom\"") + values.cellBackground +
           QStringLiteral(" > <a href=") + q + fncEscapePath(values.detailPageName(row.displayName)) + q +
           QStringLiteral("><img border=") + values.thumbnailBorder + QStringLiteral(" src=") + q +
           fncEscapePath(values.imageFolder()) + QLatin1Char('\\') + fncEscapePath(row.thumbnailFile) + q +
           QStringLiteral("></a><br><br>") + fncCaptionBlock(values, row) + QStringLiteral("<br></td>");
}

void AlbumIndexPage::subAddCell(const AlbumRow& row, bool closesRow) {
    lines_ << fncThumbnailCell(values_, row);
    if (closesRow)
        lines_ << QStringLiteral("</tr>") << QStringLiteral("<tr>") << QString();
}

// Works on a copy, so it can be called again. The constructor and each row break leave a row open,
// which the first closing tag here ends.
QStringList AlbumIndexPage::fncLines() const {
    return lines_ + QStringList{QString(), QStringLiteral("</tr>"), QStringLiteral("</table>"),
                                QStringLiteral("</center></div>"), QStringLiteral("</body>"),
                                QStringLiteral("</html>")};
}

}  // namespace pixmoor
