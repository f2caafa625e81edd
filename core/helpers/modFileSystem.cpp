/*
 * Splits and joins path texts, tests whether files exist, copies files with retries and formats
 * file sizes. A copy runs through three layers: subCopyFile repeats the attempt, copyOnce checks
 * both ends and has the target replaced, and copyInto moves the bytes into a temporary file.
 * Errors travel up as vb::Err, whose number decides whether another attempt is made. The text
 * helpers keep no state between calls.
 */
#include "core/helpers/modFileSystem.h"

#include "platform/app/ReplaceFile.h"
#include "platform/app/TempFolder.h"
#include "platform/vb/Err.h"
#include "platform/vb/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <cmath>
#include <optional>

namespace pixmoor::modFileSystem {
namespace {

// Copying in pieces of 1,048,576 bytes keeps memory use level however large the file is.
constexpr qint64 kCopyChunk = 1 << 20;
constexpr unsigned long kCopyRetryDelayMs = 200;

// Copies the bytes of `source` into `tempPath` with the source's permissions; the error of
// the first failing step is stored in `error`.
bool copyInto(const QString& source, const QString& tempPath, std::optional<vb::Err>& error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = vb::fileOpenError(source, false);
        return false;
    }
    QFile out(tempPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = vb::fileIoError(out);
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            error = vb::fileIoError(in);
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            error = vb::fileIoError(out);
            return false;
        }
    }
    // Flushing while the file is still open lets a late write error, such as a full disk, be
    // reported; close() returns no result.
    if (!out.flush()) {
        error = vb::fileIoError(out);
        return false;
    }
    out.close();
    // Permissions come after the bytes, so those of a read-only source cannot hinder the writing.
    // A failure here does not fail the copy.
    out.setPermissions(in.permissions());
    return true;
}

void copyOnce(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile())
        throw vb::fileOpenError(source, false);
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir() || !targetInfo.absoluteDir().exists())
        throw vb::fileOpenError(target, true);
    // copyInto fills this through the lambda. It stays empty when the replacement fails outside
    // copyInto, and the throw below then falls back to an open error for the target.
    std::optional<vb::Err> error;
    if (!app::replaceFile(target,
                          [&](const QString& temp) { return copyInto(source, temp, error); }))
        throw error ? *error : vb::fileOpenError(target, true);
}

QString bytes(const QLocale& locale, std::int64_t n) {
    return locale.toString(static_cast<qlonglong>(n)) + " bytes";
}

// `value` with `decimals` digits, rounded half away from zero, without thousands grouping.
QString decimal(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // The value is rounded before it is printed: 1.25 with one decimal becomes 12.5, then 13, then
    // 1.3.
    const double scale = std::pow(10.0, decimals);
    return locale.toString(std::round(value * scale) / scale, 'f', decimals);
}

}  // namespace

QString fncGetExtension(const QString& fileName) {
    // Without a "." lastIndexOf gives -1, so mid starts at 0 and returns the whole text. The two
    // "/" searches below rely on the same sum.
    return fileName.mid(fileName.lastIndexOf(u'.') + 1);
}

QString fncRemoveExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        throw vb::Err(vb::vbErrInvalidProcedureCall);
    return fileName.left(dot);
}

QString fncGetFileName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString fncGetBaseName(const QString& path) {
    // The folders are cut off first, so a "." in a folder name is not taken for the start of the
    // extension.
    return fncRemoveExtension(fncGetFileName(path));
}

QString fncGetFolderPath(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString fncRemoveTrailingSlash(const QString& path) {
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        return path.left(path.size() - 1);
    return path;
}

QString fncAddBackslash(QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return QString();
    if (!trimmed.endsWith(u'/'))
        path += u'/';
    return path;
}

QString fncTrimAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString fncGetTempPath() {
    return app::TempFolder::path() + "/";
}

QString fncGetTempBitmapPath() {
    // The name is fixed, so all users of this path share one bitmap and overwrite each other's
    // content.
    return fncGetTempPath() + "564.bmp";
}

bool fncFileExists(const QString& fileName) {
    if (fileName.trimmed().isEmpty())
        return false;
    // Trimming serves only the blank test; the name is looked up with its blanks.
    const QFileInfo info(fileName);
    return info.exists() && !info.isDir();
}

bool fncPathExists(const QString& path, bool folder) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && (folder || !info.isDir());
}

void subCopyFile(const QString& source, const QString& target) {
    if (source.trimmed().isEmpty())
        return;
    // The loop has no end condition: it is left by the return after a good copy or by the rethrow
    // below.
    for (int attempt = 1;; ++attempt) {
        try {
            copyOnce(source, target);
            return;
        } catch (const vb::Err& e) {
            // A missing file or folder will not come back by waiting.
            const bool missing = e.number() == vb::vbErrFileNotFound ||
                                 e.number() == vb::vbErrPathNotFound ||
                                 e.number() == vb::vbErrBadFileNameOrNumber;
            if (missing || attempt >= kCopyAttempts)
                throw;
            // The wait blocks the calling thread. Three attempts have two waits between them, 400
            // ms in all.
            QThread::msleep(kCopyRetryDelayMs);
        }
    }
}

void subFileNameKeyFilter(std::int16_t& keyAscii) {
    switch (keyAscii) {
        case 34:   // "
        case 38:   // &
        case 42:   // *
        case 47:   // /
        case 58:   // :
        case 60:   // <
        case 62:   // >
        case 63:   // ?
        case 92:   // backslash
        case 124:  // |
            keyAscii = 0;
            break;
        default:
            break;
    }
}

QString fncFormatFileSize(std::int64_t size, std::uint8_t mode) {
    // Only -1 is special; another negative size falls into the next case and is printed as plain
    // bytes.
    if (size == -1)
        return "0.0KB (0 bytes)";
    const QLocale locale;
    if (size < 1024)
        return bytes(locale, size);
    // Whole kilobytes choose the unit, and the switch comes at 1000 rather than 1024 to keep the
    // number short: 1,024,000 bytes give k = 1000 and print as 0.98MB. The shown value is computed
    // from n, since k has lost the fraction.
    const std::int64_t k = size / 1024;
    const double n = static_cast<double>(size);
    QString text;
    if (k < 10)
        text = decimal(n / 1024, 2) + "KB";
    else if (k < 1000)
        text = decimal(n / 1024, 1) + "KB";
    else if (k < 10000)
        text = decimal(n / 1048576, 2) + "MB";
    else if (k < 1000000)
        text = decimal(n / 1048576, 1) + "MB";
    else
        text = decimal(n / 1048576 / 1024, 2) + "GB";
    if (mode == 1)
        text += " (" + bytes(locale, size) + ")";
    return text;
}

}  // namespace pixmoor::modFileSystem
