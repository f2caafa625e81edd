#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pixmoor::imagebox {

// The IPTC File Info record of one image: the IPTC-IIM record-2 datasets that the image box
// knows, the image URL and the copyright flag. Texts are held as the bytes found in the file
// (UTF-8 when typed by the user); the empty text means "not set". Dates and times are DATE
// values (days since 30 December 1899, time of day as the fraction), 0 meaning "not set".
//
// The record also keeps the Photoshop resources (or the raw IPTC data) it was read from. The
// writers put them back byte for byte while the record still holds what was read from them;
// a changed record is written with the other resources and the datasets it does not know
// kept, and with the date and time datasets it did not change as they were.
class TFileInfo {
public:
    // Text fields, in the order the writer puts their datasets into a block.
    enum TextField {
        Caption,              // 2:120, first one read wins
        CaptionWriter,        // 2:122
        Headline,             // 2:105
        SpecialInstructions,  // 2:40
        ObjectName,           // 2:05 (also the title)
        City,                 // 2:90
        ProvinceState,        // 2:95
        CountryName,          // 2:101
        Category,             // 2:15
        Byline,               // 2:80 (also the author)
        BylineTitle,          // 2:85 (also the author's position)
        Credit,               // 2:110
        Source,               // 2:115
        OTR,                  // 2:103 original transmission reference
        CopyrightNotice,      // 2:116, the last field where the first one read wins
        EditStatus,           // 2:07, the first field where the last one read wins
        FixtureIdentifier,    // 2:22
        ReferenceService,     // 2:45
        ReferenceNumber,      // 2:50
        OriginatingProgram,   // 2:65
        ProgramVersion,       // 2:70
        ObjectCycle,          // 2:75
        Sublocation,          // 2:92
        CountryCode,          // 2:100
        LocalCaption,         // 2:121
        CustomField1,         // 2:200 .. CustomField20 = 2:219
        CustomField20 = CustomField1 + 19,
        ImageNotes,  // 2:230
        TextFieldCount
    };
    // Date and time fields, in the order the writer puts their datasets into a block.
    enum DateField {
        DateCreated,    // 2:55
        DateReleased,   // 2:30
        TimeCreated,    // 2:60
        TimeReleased,   // 2:35
        ReferenceDate,  // 2:47
        DateFieldCount
    };
    enum ListField {
        Keywords,                // 2:25
        SupplementalCategories,  // 2:20
        ListFieldCount
    };

    bool HasFileInfo() const { return hasFileInfo_; }
    void SetHasFileInfo(bool value) { hasFileInfo_ = value; }

    const QByteArray& Text(TextField field) const { return texts_[field]; }
    void SetText(TextField field, const QByteArray& value) { texts_[field] = value; }
    double Date(DateField field) const { return dates_[field]; }
    void SetDate(DateField field, double value) { dates_[field] = value; }
    std::uint8_t Urgency() const { return urgency_; }
    void SetUrgency(std::uint8_t value) { urgency_ = value; }
    bool CopyrightFlag() const { return copyrightFlag_; }
    void SetCopyrightFlag(bool value) { copyrightFlag_ = value; }
    const QByteArray& ImageURL() const { return imageURL_; }
    void SetImageURL(const QByteArray& value) { imageURL_ = value; }

    const QList<QByteArray>& List(ListField field) const { return lists_[field]; }
    QList<QByteArray>& List(ListField field) { return lists_[field]; }

    // Copies every field, both lists, HasFileInfo and the source from another record.
    void Assign(const TFileInfo& source);
    // Makes the record equal to a new one (no source).
    void Clear();
    // Whether the record still holds what was read from its source (false without one).
    bool Unchanged() const;

    // Photoshop image resources -------------------------------------------------------------
    // Takes the IPTC record (0x0404), copyright flag (0x040A) and URL (0x040B) resources of a
    // resource block (TIFF tag 34377, the PSD image-resources section) into the record, without
    // clearing it first, and keeps the block as the record's source. Returns True, and sets
    // HasFileInfo, when one of them was met. Never throws: damage ends the reading with what
    // was taken.
    bool ReadResources(QByteArrayView resources);
    // The same for the payload of a JPEG APP13 segment: an identifier ("Photoshop 3.0") up to
    // its first 0x00 byte, then the resources.
    bool ReadAPP13(QByteArrayView payload);
    // The same for raw IPTC data (TIFF tag 33723): the datasets of one 0x0404 resource.
    bool ReadIPTCData(QByteArrayView datasets);

    // The resource block of the record: MergeResources of its source when it has one (the
    // source as it stands while Unchanged()); without a source, and with HasFileInfo, 0x0404
    // "Caption" with the envelope record (its version and the coded character set UTF-8) and
    // the datasets, then 0x040B "Image URL" when there is a URL and 0x040A "Copyright Flag"
    // when the flag is set; empty without either.
    QByteArray WriteResources() const;
    // A resource block with the record put in. When `existing` holds this very record it is
    // given back as it stands. Otherwise every resource of `existing` is kept as it stands
    // except the IPTC record, its digest, the URL and the copyright flag, then the record's
    // own resources follow (none when HasFileInfo is False); their datasets keep those of
    // `existing`'s record that this record does not know, and its date and time datasets
    // whose values did not change. Throws EInvalidGraphic when `existing` is damaged.
    QByteArray MergeResources(QByteArrayView existing) const;
    // "Photoshop 3.0", 0x00, then WriteResources(): the payload of one APP13 segment. Throws
    // EInvalidGraphic when it would exceed the 65533 bytes of a segment.
    QByteArray WriteAPP13() const;
    // A resource block as the payloads of as many APP13 segments as it takes, each the
    // identifier and the next part of the resources; none for an empty block.
    static std::vector<QByteArray> SplitAPP13(const QByteArray& resources);
    // "Photoshop 3.0" and its 0x00: the start of a Photoshop APP13 payload.
    static QByteArrayView PhotoshopIdentifier();
    // The envelope record and the datasets, zero-filled to a multiple of 4 bytes: the data of
    // TIFF tag 33723 (the source's datasets while Unchanged()).
    QByteArray WriteIPTCData() const;
    // The IPTC-IIM record-2 datasets in writing order, starting with the record version (the
    // side file holds these alone). Texts are UTF-8; records read without a UTF-8 declaration
    // take bytes that are no valid UTF-8 as Latin-1.
    QByteArray Datasets() const;

    // Side file (.ffo) ----------------------------------------------------------------------
    // Appends the side-file bytes of the record; the record is not changed.
    void SaveToStream(QByteArray& stream) const;
    // Writes the side file, replacing an existing file only once the new one is complete.
    void SaveToFile(const QString& path) const;
    // Replaces the record by a side file's content; throws EInvalidFormat "Invalid File Info."
    // (the record then holds what had been taken). Of the source only the resources other
    // than the IPTC record stay.
    void LoadFromStream(QByteArrayView data);
    // Throws EInvalidFormat "Info file not found." (record unchanged) when there is no file.
    void LoadFromFile(const QString& path);

    // Records are equal when their fields, lists and HasFileInfo are; sources do not count.
    friend bool operator==(const TFileInfo& a, const TFileInfo& b);

private:
    // Result of reading a dataset stream: how many datasets were read, and whether damage (a
    // dataset running past the end, a byte where no dataset starts) stopped the reading.
    struct TDatasetResult {
        int Count = 0;
        bool Damaged = false;
    };
    TDatasetResult ReadDatasets(QByteArrayView data);
    void ApplyDataset(std::uint8_t number, QByteArrayView text, bool declaredUTF8);
    QByteArray EnvelopeAndDatasets() const;
    // The datasets of the record over those of `base` (the IPTC data of the block it replaces):
    // the envelope, then RecordDatasets.
    QByteArray MergedDatasets(QByteArrayView base) const;
    // The record-2 datasets of the record; with a base, its version dataset, its date and time
    // datasets whose values the record did not change and its datasets the record does not
    // know (and its other records) are taken as they stand.
    QByteArray RecordDatasets(QByteArrayView base) const;
    // The resources of a block other than the IPTC record, its digest, URL and copyright flag.
    static QByteArray OtherResources(QByteArrayView resources);

public:
    // Photoshop resource blocks: one without the resources of the given ids (up to the first
    // damage), one resource with an empty name, the data of the first resource of an id (empty
    // when there is none).
    static QByteArray WithoutResources(QByteArrayView resources,
                                       std::initializer_list<std::uint16_t> ids);
    static QByteArray Resource(std::uint16_t id, QByteArrayView data);
    static QByteArray ResourceData(QByteArrayView resources, std::uint16_t id);
    // Whether the record has anything to write: a record, or resources read with it.
    bool HasResources() const {
        return hasFileInfo_ || !sourceResources_.isEmpty() || !sourceDatasets_.isEmpty();
    }

private:
    // The record read from the source alone.
    TFileInfo SourceRecord() const;
    // The source as a resource block.
    QByteArray SourceResources() const;
    bool AllTextsASCII() const;

    bool hasFileInfo_ = false;
    std::array<QByteArray, TextFieldCount> texts_;
    std::array<double, DateFieldCount> dates_{};
    std::uint8_t urgency_ = 0;
    bool copyrightFlag_ = false;
    QByteArray imageURL_;
    std::array<QList<QByteArray>, ListFieldCount> lists_;
    // What the record was read from: Photoshop resources, or the raw IPTC data of a TIFF page.
    QByteArray sourceResources_;
    QByteArray sourceDatasets_;
};

}  // namespace pixmoor::imagebox
