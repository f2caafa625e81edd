/*
 * Moves a pair of texts per record, read back in the order it was written.
 */
#include "batch/baskets/clsFileEXIF.h"

namespace pixmoor {

void clsFileEXIF::ReadEXIF(QString& strAttribute, QString& strValue) {
    readFields({&strAttribute, &strValue});
}

void clsFileEXIF::WriteEXIF(const QString& strAttribute, const QString& strValue) {
    writeFields({strAttribute, strValue});
}

}  // namespace pixmoor
