// The batch import of EXIF side files into an image box.
#include "metadata/modMetadata.h"

#include "batch/baskets/clsFileEXIF.h"
#include "controls/common/DateText.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/Err.h"

#include <QRegularExpression>

namespace pixmoor::modMetadata {

double fncSideFileDate(BatchImageBox& box, const QString& value) {
    static const QRegularExpression kExifForm(
        QStringLiteral("^\\d{4}:\\d{2}:\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    const QString text = value.trimmed();
    if (kExifForm.match(text).hasMatch())
        return box.ExifStringToDate(text);
    double date = 0;
    if (datetext::parse(text, &date))
        return date;
    throw vb::Err(vb::vbErrTypeMismatch);
}

void subLoadEXIFFile(const QString& fileName, BatchImageBox& box) {
    std::int32_t line = 0;
    try {
        line = 10;
        clsFileEXIF file;
        file.OpenForRead(fileName);
        line = 20;
        while (!file.fEof()) {
            QString name;
            QString value;
            file.ReadEXIF(name, value);
            line = 30;
            if (fncIsExifDateAttribute(name))
                value = box.ExifDateToString(fncSideFileDate(box, value));
            line = 40;
            box.ExifSetAttribute(name, value);
        }
        line = 50;
        box.ExifSetAttribute(QStringLiteral("Software"), QString::fromUtf8(app::kTitle));
        file.closefile();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("modMetadata.subLoadEXIFFile"));
    }
}

}  // namespace pixmoor::modMetadata
