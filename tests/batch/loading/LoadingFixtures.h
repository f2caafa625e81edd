#pragma once

// Fixtures of the loading tests, made in code: pictures in every format the pipeline routes,
// hand-built metafiles, and a session that records message boxes and error reports.

#include "platform/vb/MsgBox.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

namespace pixmoor::test::loading {

// A picture of one colour.
QImage solidImage(int width, int height, QRgb colour);

// Writes a picture with DevIL in one of its formats (IL_PCX, IL_TGA, IL_SGI, IL_RAW...).
bool writeWithDevIL(const QString& path, const QImage& image, unsigned ilType);

// An Alias PIX file of the picture (24 bits, run-length coded): a format DevIL reads and
// FreeImage does not know.
QByteArray aliasPix(const QImage& image);

// A placeable WMF of `width` x `height` logical units at 96 per inch: a white page with a
// red filled rectangle over its left half and a blue ellipse in its right half.
QByteArray placeableWmf(int width, int height);
// An EMF of `width` x `height` pixels (at 96 dpi): green background rectangle over the whole
// frame, then a black polygon (16-bit points) covering its top half.
QByteArray simpleEmf(int width, int height);

// Counts the message boxes and error reports shown while it lives; every box is answered OK.
class DialogCounter {
public:
    DialogCounter();
    ~DialogCounter();
    int messages = 0;
    int reports = 0;
    QString lastMessage;

private:
    std::unique_ptr<vb::ScopedMsgBoxHandler> handler_;
};

}  // namespace pixmoor::test::loading
