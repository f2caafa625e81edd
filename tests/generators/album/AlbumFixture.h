#pragma once

#include "generators/frmAlbum.h"
#include "tests/generators/GeneratorFixture.h"
#include "tests/support/QtPrinters.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace pixmoor::test {

// Receives what the desktop is asked to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles();
    ~OpenedFiles() override;
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// The generator fixture with an album basket (six columns, the sixth the description) and
// fixed "Album" settings: plain RGB colours, the album folder out_, no task basket.
class AlbumTest : public GeneratorTest {
protected:
    AlbumTest();

    // A dialog loaded from gAlbum.
    std::unique_ptr<frmAlbum> newDialog();
    // Runs the album of the basket with a new dialog; returns the dialog.
    std::unique_ptr<frmAlbum> generate();
    // Lines of a written page (CR LF separated; the final CR LF ends the last line).
    QStringList pageLines(const QString& name) const;
    QString albumFile(const QString& name) const { return out_.file(name); }
    void setDescription(int row, const QString& text);

    OpenedFiles desktop_;
};

}  // namespace pixmoor::test
