/*
 * Maps each basket record to a fixed list of fields for readFields and writeFields, where a reader
 * must name the fields in its writer's order.
 */
#include "batch/baskets/clsFile.h"

namespace pixmoor {

void clsFile::read_EditingList(QString& Enhancement, QString& IconIndex, TaskParameters& p) {
    readFields({&Enhancement, &IconIndex, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7],
                &p[8], &p[9], &p[10], &p[11], &p[12], &p[13], &p[14], &p[15], &p[16]});
}

void clsFile::write_EditingList(const QString& Enhancement, const QString& IconIndex,
                                const TaskParameters& p) {
    // Nineteen fields in all, the two texts before the seventeen parameters, just as
    // read_EditingList takes them.
    QStringList fields{Enhancement, IconIndex};
    fields.append(QStringList(p.begin(), p.end()));
    writeFields(fields);
}

void clsFile::write_ImageBasket(const QString& strFilePath, const QString& strDescription) {
    writeFields({strFilePath, strDescription});
}

void clsFile::read_ImageBasket(QString& strFilePath, QString& strDescription) {
    readFields({&strFilePath, &strDescription});
}

}  // namespace pixmoor
