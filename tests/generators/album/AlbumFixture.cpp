/*
 * Prepares the shared state of the album tests: the constructor fills the global gAlbum, which a
 * dialog must find complete when it is created, and generate() then runs that dialog over the
 * basket. pageLines() reads the written bytes back for comparison.
 */
#include "tests/generators/album/AlbumFixture.h"

#include "core/settings/SettingsRecords.h"
#include "metadata/modMetadata.h"

#include <QLineEdit>

namespace pixmoor::test {

OpenedFiles::OpenedFiles() {
    // Qt calls the slot by its name as text, so renaming open() compiles but breaks the
    // redirection.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

OpenedFiles::~OpenedFiles() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

AlbumTest::AlbumTest() {
    modMetadata::subInitMetadataTables();
    for (int column = 0; column < 6; ++column)
        lvPages_.columnHeaders().Add(0, {}, QStringLiteral("c%1").arg(column));
    gAlbum = {};
    gAlbum.Thumbnail = {150, 150, 1, 1, 0x000000, 5, 1, 1};
    gAlbum.page = {0, 0, 0x00332211};
    gAlbum.Container = {0, 0, 0x00CCBBAA, 1, 0x000000};
    gAlbum.font = {QStringLiteral("Arial"), 2, 0x000000};
    gAlbum.General = {QStringLiteral("My Album"), out_.path(), 75, 0, 0, 0};
    gAlbum.metadata.lngForeColor = 0x000080;
}

std::unique_ptr<frmAlbum> AlbumTest::newDialog() {
    return std::make_unique<frmAlbum>();
}

std::unique_ptr<frmAlbum> AlbumTest::generate() {
    auto dialog = newDialog();
    dialog->fncGenerateAlbum(lvPages_);
    return dialog;
}

QStringList AlbumTest::pageLines(const QString& name) const {
    const QByteArray bytes = readAll(out_.file(name));
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // The closing CR LF leaves one empty piece after the split, which is dropped; a last line
    // without it is kept and fails the test.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    else
        ADD_FAILURE() << name.toStdString() << " does not end with CR LF";
    return lines;
}

void AlbumTest::setDescription(int row, const QString& text) {
    // Rows count from 1, sub-items here reach the sixth column as 5.
    lvPages_.listItems().Item(row)->setSubItems(5, text);
}

}  // namespace pixmoor::test
