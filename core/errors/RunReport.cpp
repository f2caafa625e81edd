/*
 * Gathers entries in one list in the order they arrive and turns them into a message only on
 * request. The text is built by one pass over the list for each kind, so it is grouped by kind
 * although the list is not. Both ways of delivering it, in a message box or joined to a job's own
 * message, take an empty text to mean there is nothing to say.
 */
#include "core/errors/RunReport.h"

#include "platform/vb/MsgBox.h"

namespace pixmoor {
namespace {

// The message is driven by the table of these rows: a kind without a row would be counted by
// count() but left out of text().
struct KindText {
    RunReport::Kind kind;
    const char* heading;  // %1 = the number of items
};

// One heading per kind, in the order the message lists them.
constexpr KindText kKinds[] = {
    {RunReport::Kind::NotLoaded, "%1 item(s) could not be loaded and were skipped:"},
    {RunReport::Kind::Damaged, "%1 item(s) are damaged and were used as far as they could be read:"},
    {RunReport::Kind::LostMetadata, "%1 item(s) were written without some of their metadata:"},
    {RunReport::Kind::NotWritten, "%1 item(s) could not be written:"},
};

QString entryText(const RunReport::Entry& entry) {
    return entry.detail.isEmpty() ? entry.item
                                  : QStringLiteral("%1 (%2)").arg(entry.item, entry.detail);
}

}  // namespace

void RunReport::add(Kind kind, const QString& item, const QString& detail) {
    entries_.push_back({kind, item, detail});
}

void RunReport::append(const RunReport& other) {
    // `other` must be a different report, since insert() may not take its range from the vector it
    // is growing.
    entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

std::int64_t RunReport::count(Kind kind) const {
    std::int64_t n = 0;
    for (const Entry& entry : entries_)
        n += entry.kind == kind ? 1 : 0;
    return n;
}

QString RunReport::text() const {
    QStringList paragraphs;
    for (const KindText& kind : kKinds) {
        QStringList names;
        std::int64_t total = 0;
        for (const Entry& entry : entries_) {
            if (entry.kind != kind.kind)
                continue;
            // The total runs on after the names stop: ten matching entries give eight names, a
            // total of 10 and the line "and 2 more".
            if (total++ < kNamesShown)
                names << entryText(entry);
        }
        if (total == 0)
            continue;
        if (total > kNamesShown)
            names << QStringLiteral("and %1 more").arg(total - kNamesShown);
        // The total is put in before the names are joined on, so a "%1" inside a file name stays
        // as it is.
        paragraphs << QString::fromLatin1(kind.heading).arg(total) + QStringLiteral("\r\n") +
                          names.join(QStringLiteral("\r\n"));
    }
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

QString RunReport::withText(const QString& message) const {
    const QString report = text();
    if (report.isEmpty())
        return message;
    return message.isEmpty() ? report : message + QStringLiteral("\r\n\r\n") + report;
}

void RunReport::show() const {
    const QString message = text();
    if (!message.isEmpty())
        vb::MsgBox(message, vb::vbExclamation | vb::vbOKOnly);
}

}  // namespace pixmoor
