#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace pixmoor {

// What a job over basket rows could not do fully: rows it could not load, damaged files it
// wrote as far as they could be read, metadata blocks it could not carry, outputs it could not
// write (with the reason as the detail). Rows are added in basket order (workers merge their
// reports in that order) and the user is told once, when the job ends, after everything that
// could be done was done.
class RunReport {
public:
    enum class Kind { NotLoaded, Damaged, LostMetadata, NotWritten };

    // One row of the report: the item's display name and, for lost metadata, what was lost
    // (for an output not written, why).
    struct Entry {
        Kind kind;
        QString item;
        QString detail;
    };

    void add(Kind kind, const QString& item, const QString& detail = QString());
    // Appends every entry of `other` after this report's own.
    void append(const RunReport& other);

    bool isEmpty() const { return entries_.empty(); }
    std::int64_t count(Kind kind) const;
    const std::vector<Entry>& entries() const { return entries_; }

    // The closing message: for each kind that occurred, how many items and the first names
    // (with "and N more" after them). Empty when there is nothing to say.
    QString text() const;
    // `message` followed by text() after an empty line, for a job whose own closing message
    // tells the rest in the same box; `message` alone when there is nothing to add.
    QString withText(const QString& message) const;
    // Shows text() in one message box with the application title; nothing when empty.
    void show() const;

    // How many names a kind lists before it says "and N more".
    static constexpr int kNamesShown = 8;

private:
    std::vector<Entry> entries_;
};

}  // namespace pixmoor
