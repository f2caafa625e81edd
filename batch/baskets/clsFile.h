#pragma once

#include "batch/baskets/QuotedRecordFile.h"

#include <array>

namespace pixmoor {

// The seventeen text parameters p1 .. p17 of a task basket row.
using TaskParameters = std::array<QString, 17>;

// The file of an image basket (".ibf" one path a line, ".ibd" path and description), a task
// basket (".tb2", one task a record) or a metadata basket (".mbf", one entry a line). One
// object serves one file: open, read or write records, closefile.
class clsFile : public QuotedRecordFile {
public:
    // One ".tb2" record: the task id, its tag and p1 .. p17, by field reading.
    void read_EditingList(QString& Enhancement, QString& IconIndex, TaskParameters& p);
    void write_EditingList(const QString& Enhancement, const QString& IconIndex,
                           const TaskParameters& p);

    // One ".ibd" record: a path and its description.
    void write_ImageBasket(const QString& strFilePath, const QString& strDescription);
    void read_ImageBasket(QString& strFilePath, QString& strDescription);
};

}  // namespace pixmoor
