#pragma once

#include "batch/baskets/QuotedRecordFile.h"

namespace pixmoor {

// The EXIF side file ".xiff": one record per Exif attribute, its name and its value text,
// in the image box's attribute order.
class clsFileEXIF : public QuotedRecordFile {
public:
    void ReadEXIF(QString& strAttribute, QString& strValue);
    void WriteEXIF(const QString& strAttribute, const QString& strValue);
};

}  // namespace pixmoor
