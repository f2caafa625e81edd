#pragma once

#include <QByteArray>
#include <QString>

namespace pixmoor::graphicengine::FileBytes {

// Whole-file reading and safe whole-file replacement for the engine; both throw
// GraphicEngineError with the file name on failure.
QByteArray read(const QString& file);
void replace(const QString& file, const QByteArray& data);

// Lower-cased text after the last "." of the file name; empty when there is none.
QString extension(const QString& file);

}  // namespace pixmoor::graphicengine::FileBytes
