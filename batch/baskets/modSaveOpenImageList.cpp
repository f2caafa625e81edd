// Record reading and naming rules shared by the basket commands of modSaveOpenImageList.

#include "batch/baskets/modSaveOpenImageList.h"

#include "platform/vb/Err.h"
#include "platform/vb/InputFile.h"

namespace pixmoor::modSaveOpenImageList {
namespace {

// Removes leading and trailing blanks (the space character only).
QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

// True when the line opens a quoted value that it does not close: it begins with a quote
// and, after that quote, ends in an even run of quotes (doubled quotes of the value only).
// A line of a file that does not double quotes ends in a single closing quote and so always
// counts as closed.
bool isOpenQuotedValue(const QString& line) {
    const QString text = trimBlanks(line);
    if (!text.startsWith(u'"'))
        return false;
    qsizetype run = 0;
    for (qsizetype i = text.size() - 1; i >= 1 && text[i] == u'"'; --i)
        ++run;
    return run % 2 == 0;
}

}  // namespace

QString fncStripQuotes(const QString& text) {
    if (text.size() < 2)
        throw vb::Err(vb::vbErrInvalidProcedureCall);
    return text.mid(1, text.size() - 2);
}

QString fncReadLineRecord(clsFile& file) {
    QString line = file.readLine();
    while (isOpenQuotedValue(line) && !file.fEof()) {
        if (line.size() >= vb::InputFile::kMaxFieldBytes)
            throw vb::Err(vb::vbErrOutOfStringSpace);
        line += u'\n';
        line += file.readLine();
    }
    return fncStripQuotes(trimBlanks(line)).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

void subAppendExtension(QString& fileName, const QString& extension) {
    if (fileName.right(4).toLower() != extension)
        fileName += extension;
}

}  // namespace pixmoor::modSaveOpenImageList
