/*
 * Reads and replaces whole files, turning failures into GraphicEngineError, and extracts
 * lower-case extensions.
 */
#include "platform/graphicengine/FileBytes.h"

#include "platform/app/ReplaceFile.h"
#include "platform/graphicengine/GraphicEngineError.h"

#include <QFile>
#include <QFileInfo>

namespace pixmoor::graphicengine::FileBytes {

QByteArray read(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw GraphicEngineError(
            QStringLiteral("Cannot open \"%1\": %2").arg(file, f.errorString()));
    QByteArray data = f.readAll();
    // `readAll` has no failure result of its own and may return partial data, so the error state
    // is checked before the data is used.
    if (f.error() != QFileDevice::NoError)
        throw GraphicEngineError(
            QStringLiteral("Cannot read \"%1\": %2").arg(file, f.errorString()));
    return data;
}

void replace(const QString& file, const QByteArray& data) {
    const bool ok = app::replaceFile(file, [&](const QString& temp) {
        QFile f(temp);
        // A short write counts as failure, and `flush` brings out errors of data still buffered.
        // The file object closes when the lambda returns, so the temporary file is no longer held
        // open here afterwards.
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size() &&
               f.flush();
    });
    if (!ok)
        throw GraphicEngineError(QStringLiteral("Cannot write \"%1\".").arg(file));
}

QString extension(const QString& file) {
    const QString name = QFileInfo(file).fileName();
    // Dots in folder names do not count: "a.b/photo" gives nothing, "x.tar.GZ" gives "gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

}  // namespace pixmoor::graphicengine::FileBytes
