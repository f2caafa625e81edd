// The metadata members of the image box, reached by name and dispatch identifier.
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "platform/com/ErrorInfo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <optional>

using namespace pixmoor::imagebox;
using namespace pixmoor::com;
using namespace pixmoor::test;

namespace {

// A failed lookup is recorded without ending the test, and the caller then gets a
// default-constructed Variant, so the comparison around the call normally reports the mismatch as
// well. The member name in the message tells which lookup failed. Indices are for members such as
// FFO_Keywords that take one.
Variant get(ImageBox& box, const QString& name, std::vector<Variant> indices = {}) {
    Variant value;
    EXPECT_EQ(dispatchGet(box, name, value, std::move(indices)), S_OK) << name.toStdString();
    return value;
}

void put(ImageBox& box, const QString& name, Variant value, std::vector<Variant> indices = {}) {
    EXPECT_EQ(dispatchPut(box, name, std::move(value), std::move(indices)), S_OK)
        << name.toStdString();
}

// Serves methods with and without a result. For the latter, such as FFO_Save, the returned Variant
// is simply dropped by the caller.
Variant call(ImageBox& box, const QString& name, std::vector<Variant> args = {}) {
    Variant result;
    EXPECT_EQ(dispatchCall(box, name, std::move(args), &result), S_OK) << name.toStdString();
    return result;
}

// The description of a call that must fail with E_UNEXPECTED through dispatch.
QString failure(ImageBox& box, const QString& name, std::vector<Variant> args) {
    ExcepInfo excep;
    // Dispatch answers a raised error with the general DISP_E_EXCEPTION. The error's own code,
    // source and text come back in excep, which is why they are checked separately.
    EXPECT_EQ(dispatchCall(box, name, std::move(args), nullptr, &excep), DISP_E_EXCEPTION)
        << name.toStdString();
    // The cast to unsigned is needed because 0x8000FFFF is negative as a signed 32-bit code and
    // would not compare equal to the unsigned literal.
    EXPECT_EQ(std::uint32_t(excep.SCode), 0x8000FFFFu) << name.toStdString();
    EXPECT_EQ(excep.Source, "Zimbrel.ImageBox");
    return excep.Description;
}

// Builds the argument or expected value as a string Variant, so that comparisons with what
// dispatch returns are made between whole Variants, type included.
Variant text(const char* value) {
    return Variant(QString::fromUtf8(value));
}

// Returns a reference into the member table, found by a linear search on the exact name. An
// unknown name throws, which fails the running test instead of handing back an unusable reference.
const MemberInfo& member(const char* name) {
    for (const MemberInfo& m : IImageBoxMembers())
        if (m.Name == QLatin1String(name))
            return m;
    throw std::invalid_argument(name);
}

TEST(ImageBoxMetaDataTest, CatalogueOfTheMetadataMembers) {
    // Ninety-two members: the File Info record, the Exif list, the ICC profile, the files.
    QSet<QString> metadata;
    // Names are gathered in a set, so one that fits several patterns counts once. HasFileInfo and
    // RationalToReal fit none of the four patterns and have to be named.
    for (const MemberInfo& m : IImageBoxMembers())
        if (m.Name.startsWith(QLatin1String("FFO_")) || m.Name.contains(QLatin1String("Exif")) ||
            m.Name.contains(QLatin1String("ICC")) || m.Name.contains(QLatin1String("MetaData")) ||
            m.Name == QLatin1String("HasFileInfo") || m.Name == QLatin1String("RationalToReal"))
            metadata.insert(m.Name);
    EXPECT_EQ(metadata.size(), 92);
    // The custom fields have consecutive identifiers: field 1 is 227, field 7 is 233 as in the
    // table below, and field 20 is 246.
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(member(QStringLiteral("FFO_CustomField%1").arg(n).toLatin1()).Id, 226 + n) << n;

    struct Case {
        const char* Name;
        DispId Id;
        bool HasPut;
        std::size_t Params;  // of the get or the method
        // Empty for a method that returns nothing, such as FFO_Load.
        std::optional<ParamType> Result;
        bool Ansi;
    };
    const Case cases[] = {
        {"FFO_CustomField7", 233, true, 0, ParamType::Bstr, false},
        {"FFO_Urgency", 112, true, 0, ParamType::I4, false},
        {"FFO_TimeCreated", 220, true, 0, ParamType::Date, false},
        {"FFO_CopyrightFlag", 114, true, 0, ParamType::Bool, false},
        {"FFO_Keywords", 115, true, 1, ParamType::Bstr, false},
        {"FFO_SuppCatAdd", 123, false, 1, ParamType::I4, false},
        {"FFO_Load", 129, false, 1, std::nullopt, true},
        {"ExifValueByName", 156, false, 1, ParamType::Bstr, true},
        {"ExifSetAttribute", 306, false, 2, ParamType::Bool, false},
        {"ExifStringToDate", 310, false, 1, ParamType::Date, false},
        {"RationalToReal", 308, false, 1, ParamType::R8, false},
        {"OverwriteMetaData", 174, false, 1, std::nullopt, false},
        {"ReadMetaData", 346, false, 1, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const MemberInfo& m = member(c.Name);
        EXPECT_EQ(m.Id, c.Id) << c.Name;
        EXPECT_EQ(m.accessor(akPut) != nullptr, c.HasPut) << c.Name;
        // A property is judged by its get, where the parameters are the indices; a member without
        // a get is judged as a method. A put's own parameters are not compared here.
        const AccessorInfo* main = m.accessor(akGet) ? m.accessor(akGet) : m.accessor(akMethod);
        // Stops the test before the null pointer would be dereferenced in the next checks.
        ASSERT_TRUE(main) << c.Name;
        EXPECT_EQ(main->Params.size(), c.Params) << c.Name;
        EXPECT_EQ(main->Result ? std::optional(main->Result->Type) : std::nullopt, c.Result)
            << c.Name;
        EXPECT_EQ(m.Ansi, c.Ansi) << c.Name;
    }
}

// All values are written before the first one is read back. Two names that wrongly shared storage
// would then show the later value under the earlier name, which a write and read in pairs would
// miss.
TEST(ImageBoxMetaDataTest, EveryFileInfoFieldReachesItsOwnField) {
    ImageBox box;
    ASSERT_EQ(box.NewImage(4, 4), S_OK);
    EXPECT_EQ(get(box, "HasFileInfo"), Variant(false));
    // Every text field gets its own name as value, in function-table order; the three second
    // names were written after the fields they share.
    QMap<QString, QString> expected;
    for (const MemberInfo& m : IImageBoxMembers()) {
        const AccessorInfo* getter = m.accessor(akGet);
        // Keeps the writable text fields without an index; FFO_Keywords drops out here because its
        // get takes one. The test relies on a writable FFO_ member having a get too, since the
        // getter is dereferenced once the put is found.
        if (!m.Name.startsWith(QLatin1String("FFO_")) || !m.accessor(akPut) ||
            !getter->Params.empty() || getter->Result->Type != ParamType::Bstr)
            continue;
        put(box, m.Name, Variant(m.Name));
        expected[m.Name] = m.Name;
    }
    // Counts names, not fields: both names of the three shared fields are among the fifty.
    EXPECT_EQ(expected.size(), 50);
    // FFO_ObjectName and FFO_Title are one field, for example. FFO_Title was written later, so
    // reading FFO_ObjectName must give the text "FFO_Title".
    for (const auto& [first, second] : {std::pair{"FFO_ObjectName", "FFO_Title"},
                                        {"FFO_Byline", "FFO_Author"},
                                        {"FFO_BylineTitle", "FFO_AuthorsPosition"}})
        expected[QLatin1String(first)] = QLatin1String(second);
    for (const auto& [name, value] : expected.asKeyValueRange())
        EXPECT_EQ(get(box, name), Variant(value)) << name.toStdString();
    EXPECT_EQ(get(box, "HasFileInfo"), Variant(true));

    // Dates pass unchanged, each to its own field.
    const char* dates[] = {"FFO_DateCreated", "FFO_DateReleased", "FFO_TimeReleased",
                           "FFO_ReferenceDate", "FFO_TimeCreated"};
    // The values lie one day apart, so a mix-up between fields shows, and the fraction .25 shows
    // that the time of day is kept, even in fields named for a date.
    for (int i = 0; i < 5; ++i)
        put(box, dates[i], Variant(Date{45000.25 + i}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(get(box, dates[i]), Variant(Date{45000.25 + i})) << dates[i];
    // Urgency keeps its low byte; a non-zero flag is true.
    put(box, "FFO_Urgency", Variant(std::int32_t(300)));
    // 300 is 256 + 44, so the low byte is 44.
    EXPECT_EQ(get(box, "FFO_Urgency"), Variant(std::int32_t(44)));
    put(box, "FFO_CopyrightFlag", Variant(std::int32_t(5)));
    EXPECT_EQ(get(box, "FFO_CopyrightFlag"), Variant(true));

    // An empty text reads back as a null string, and still marks the record as present.
    call(box, "FFO_Clear");
    EXPECT_EQ(get(box, "HasFileInfo"), Variant(false));
    EXPECT_EQ(get(box, "FFO_Caption"), Variant::nullString());
    put(box, "FFO_Caption", Variant(QString()));
    EXPECT_EQ(get(box, "HasFileInfo"), Variant(true));
    // The text alone cannot tell a field set to empty from one that was never set; HasFileInfo
    // makes the difference.
    EXPECT_EQ(get(box, "FFO_Caption"), Variant::nullString());
}

TEST(ImageBoxMetaDataTest, KeywordAndCategoryListsStayApart) {
    ImageBox box;
    // Without an image the lists take nothing and give the neutral values.
    EXPECT_EQ(call(box, "FFO_KeywordsAdd", {text("x")}), Variant(std::int32_t(0)));
    // The 0 returned by the add above is also the index a first item would get, so this count is
    // what proves that nothing was stored.
    EXPECT_EQ(get(box, "FFO_KeywordsCount"), Variant(std::int32_t(0)));
    ASSERT_EQ(box.NewImage(4, 4), S_OK);

    // Both lists go through the same steps in one box. In the second pass the keywords already
    // hold three items, so an add that returns 0 shows that the category list starts empty. The
    // stem in the item texts would reveal an item that landed in the wrong list.
    for (const QString& stem : {QStringLiteral("FFO_Keywords"), QStringLiteral("FFO_SuppCat")}) {
        SCOPED_TRACE(stem.toStdString());
        const QString item = stem, count = stem + QStringLiteral("Count");
        // Add returns the zero-based index of the new item.
        EXPECT_EQ(call(box, stem + "Add", {Variant(stem + "0")}), Variant(std::int32_t(0)));
        EXPECT_EQ(call(box, stem + "Add", {Variant(stem + "1")}), Variant(std::int32_t(1)));
        EXPECT_EQ(call(box, stem + "Add", {Variant(stem + "2")}), Variant(std::int32_t(2)));
        EXPECT_EQ(get(box, count), Variant(std::int32_t(3)));
        // The two ends differ: an index past the last item reads as a null string, while a
        // negative one raises an error.
        EXPECT_EQ(get(box, item, {Variant(std::int32_t(3))}), Variant::nullString());
        EXPECT_FALSE(failure(box, item, {Variant(std::int32_t(-1))}).isEmpty());
        // With three items, inserting at 3 appends and is allowed. The list then has four items,
        // so 5 lies past the end and must fail.
        call(box, stem + "Insert", {Variant(std::int32_t(3)), text("last")});
        EXPECT_FALSE(
            failure(box, stem + "Insert", {Variant(std::int32_t(5)), text("x")}).isEmpty());
        // The list is now stem0, stem1, stem2, last. Replacing item 0 gives first, stem1, stem2,
        // last, and deleting item 1 leaves first, stem2, last.
        put(box, item, text("first"), {Variant(std::int32_t(0))});
        call(box, stem + "Delete", {Variant(std::int32_t(1))});
        QStringList items;
        for (std::int32_t i = 0; i < *get(box, count).get<std::int32_t>(); ++i)
            items << get(box, item, {Variant(i)}).get<Bstr>()->Text;
        EXPECT_EQ(items, (QStringList{"first", stem + "2", "last"}));
    }
    // Clearing one list leaves the other and the record's presence.
    call(box, "FFO_KeywordsClear");
    EXPECT_EQ(get(box, "FFO_KeywordsCount"), Variant(std::int32_t(0)));
    EXPECT_EQ(get(box, "FFO_SuppCatCount"), Variant(std::int32_t(3)));
    EXPECT_EQ(get(box, "HasFileInfo"), Variant(true));
}

TEST(ImageBoxMetaDataTest, SideFileSavedAndLoaded) {
    ScratchDir dir;
    ImageBox box;
    ASSERT_EQ(box.NewImage(4, 4), S_OK);
    // One text, one list item and one number, so that each of these kinds of value makes the trip
    // through the file.
    put(box, "FFO_Headline", text("Storm over the bay"));
    call(box, "FFO_KeywordsAdd", {text("storm")});
    put(box, "FFO_Urgency", Variant(std::int32_t(3)));
    call(box, "FFO_Save", {Variant(dir.file("info.ffo"))});

    ImageBox other;
    // The target box needs an image of its own before the load, as a box without one takes no list
    // items. Its size differs from the source's, which the side file must not mind.
    ASSERT_EQ(other.NewImage(2, 2), S_OK);
    call(other, "FFO_Load", {Variant(dir.file("info.ffo"))});
    EXPECT_EQ(get(other, "FFO_Headline"), text("Storm over the bay"));
    EXPECT_EQ(get(other, "FFO_Keywords", {Variant(std::int32_t(0))}), text("storm"));
    EXPECT_EQ(get(other, "FFO_Urgency"), Variant(std::int32_t(3)));
    EXPECT_EQ(failure(other, "FFO_Load", {Variant(dir.file("missing.ffo"))}),
              QStringLiteral("Info file not found."));
    // The file exists but holds a single byte, so the error must come from reading the content and
    // differ from that of a missing file.
    writeAll(dir.file("short.ffo"), QByteArray("\x01", 1));
    EXPECT_EQ(failure(other, "FFO_Load", {Variant(dir.file("short.ffo"))}),
              QStringLiteral("Invalid File Info."));
}

TEST(ImageBoxMetaDataTest, ExifAttributesAndConversions) {
    ImageBox box;
    EXPECT_EQ(get(box, "ExifConvertUTF8"), Variant(true));
    // Without an image the attribute is refused with false, not with an error; the same call
    // succeeds once there is an image.
    EXPECT_EQ(call(box, "ExifSetAttribute", {text("Make"), text("Korrin")}), Variant(false));
    ASSERT_EQ(box.NewImage(4, 4), S_OK);
    EXPECT_EQ(call(box, "ExifSetAttribute", {text("ExposureTime"), text("1/60")}), Variant(true));
    EXPECT_EQ(call(box, "ExifSetAttribute", {text("Make"), text("Korrin")}), Variant(true));
    const std::int32_t count = *get(box, "ExifCount").get<std::int32_t>();
    // A lower bound, because the list may hold more than the two attributes set here. Positions
    // are not assumed either: the index of Make is looked up among the names.
    ASSERT_GE(count, 2);
    QStringList names;
    for (std::int32_t i = 0; i < count; ++i)
        names << get(box, "ExifName", {Variant(i)}).get<Bstr>()->Text;
    EXPECT_TRUE(names.contains("ExposureTime") && names.contains("Make"))
        << names.join(',').toStdString();
    const std::int32_t make = std::int32_t(names.indexOf("Make"));
    EXPECT_EQ(get(box, "ExifValueByIndex", {Variant(make)}), text("Korrin"));
    // Indices run from 0 to count - 1, so count itself is the first one past the end.
    EXPECT_EQ(get(box, "ExifName", {Variant(count)}), Variant::nullString());
    // The look-up by name ignores case: the attribute was set as ExposureTime.
    EXPECT_EQ(get(box, "ExifValueByName", {text("exposuretime")}), text("1/60"));
    EXPECT_EQ(call(box, "ExifDelete", {text("Make")}), Variant(true));
    EXPECT_EQ(get(box, "ExifValueByName", {text("Make")}), Variant::nullString());
    put(box, "ExifConvertUTF8", Variant(false));
    EXPECT_EQ(get(box, "ExifConvertUTF8"), Variant(false));
    call(box, "ExifClear");
    EXPECT_EQ(get(box, "ExifCount"), Variant(std::int32_t(0)));

    // Conversions and table look-ups need no image.
    ImageBox empty;
    // A quarter has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(call(empty, "RationalToReal", {text("1/4")}), Variant(0.25));
    EXPECT_EQ(failure(empty, "RationalToReal", {text("1/0")}),
              QStringLiteral("Conversion error - division by zero."));
    // 33434 is the Exif tag number of ExposureTime. The 70000 below exceeds 65535, the largest
    // number a 16-bit tag can have, so no name can belong to it.
    EXPECT_EQ(call(empty, "ExifAttributeName", {Variant(std::int32_t(33434))}),
              text("ExposureTime"));
    EXPECT_EQ(call(empty, "ExifAttributeName", {Variant(std::int32_t(70000))}),
              Variant::nullString());
    // Type 5 is the unsigned rational of TIFF and Exif.
    EXPECT_EQ(call(empty, "ExifDataType", {text("FNumber")}), Variant(std::int32_t(5)));
    EXPECT_EQ(call(empty, "ExifDataCount", {text("ExposureTime")}), Variant(std::int32_t(1)));
    // Exif writes colons in the date part too. The text is turned into a date and back, so both
    // conversions must agree to the second.
    const Variant date = call(empty, "ExifStringToDate", {text("2024:06:11 14:30:00")});
    ASSERT_TRUE(date.get<Date>());
    EXPECT_EQ(call(empty, "ExifDateToString", {date}), text("2024:06:11 14:30:00"));
    EXPECT_FALSE(failure(empty, "ExifStringToDate", {text("2024:13:45 99:00:00")}).isEmpty());
}

TEST(ImageBoxMetaDataTest, MetadataRewrittenInAJpegAndReadBack) {
    ScratchDir dir;
    const QString photo = dir.file("photo.jpg");
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(qRgb(90, 140, 200));
    ASSERT_TRUE(picture.save(photo, "JPG", 90));
    const QByteArray before = readAll(photo);
    // Everything from the start-of-scan marker FF DA to the end of the file. The metadata segments
    // stand before it, so a rewrite of the metadata must leave these bytes as they are.
    const QByteArray scan = before.mid(before.indexOf("\xFF\xDA"));

    ImageBox box;
    ASSERT_EQ(box.NewImage(4, 4), S_OK);
    put(box, "FFO_Caption", text("Harbour at dusk"));
    put(box, "FFO_Author", text("Ilse Varno"));
    call(box, "FFO_KeywordsAdd", {text("harbour")});
    call(box, "FFO_KeywordsAdd", {text("dusk")});
    ASSERT_EQ(call(box, "ExifSetAttribute", {text("Artist"), text("Ilse Varno")}), Variant(true));
    // The box holds a 4 by 4 image while the file is 48 by 32: the file gets the box's records but
    // keeps its own picture, as the comparison with the scan shows.
    call(box, "OverwriteMetaData", {Variant(photo)});

    const QByteArray after = readAll(photo);
    EXPECT_TRUE(after.endsWith(scan));  // the image data byte for byte
    // This compares the order only. That both segments are present follows from the tags exiftool
    // reads below.
    EXPECT_LT(after.indexOf("\xFF\xED"), after.indexOf("\xFF\xE1"));  // APP13, then APP1
    QByteArray json;
    // An independent reader checks the result. The group prefixes matter because the same name is
    // stored as IPTC By-line and as Exif Artist, and each must be found in its own segment. With
    // -j the output is an array with one object per file, hence at(0).
    ASSERT_EQ(runProgram("exiftool",
                         {"-j", "-IPTC:Caption-Abstract", "-IPTC:By-line", "-IPTC:Keywords",
                          "-EXIF:Artist", photo},
                         &json),
              0);
    const QJsonObject tags = QJsonDocument::fromJson(json).array().at(0).toObject();
    EXPECT_EQ(tags["Caption-Abstract"].toString(), "Harbour at dusk");
    EXPECT_EQ(tags["By-line"].toString(), "Ilse Varno");
    // exiftool gives a list tag as a JSON array when it has several values, so the two keywords
    // added above are what makes toArray() fit.
    EXPECT_EQ(tags["Keywords"].toArray(), (QJsonArray{"harbour", "dusk"}));
    EXPECT_EQ(tags["Artist"].toString(), "Ilse Varno");

    ImageBox reader;
    ASSERT_EQ(reader.NewImage(3, 2), S_OK);
    call(reader, "ReadMetaData", {Variant(photo)});
    EXPECT_EQ(get(reader, "FFO_Caption"), text("Harbour at dusk"));
    EXPECT_EQ(get(reader, "ExifValueByName", {text("Artist")}), text("Ilse Varno"));
    // Still 3 and not the 48 of the photo: reading metadata does not replace the image in the box.
    EXPECT_EQ(get(reader, "ImageWidth"), Variant(std::int32_t(3)));

    // Empty records take both segments out again.
    call(box, "FFO_Clear");
    call(box, "ExifClear");
    call(box, "OverwriteMetaData", {Variant(photo)});
    const QByteArray bare = readAll(photo);
    EXPECT_EQ(bare.indexOf("\xFF\xED"), -1);
    EXPECT_EQ(bare.indexOf("\xFF\xE1"), -1);
    EXPECT_TRUE(bare.endsWith(scan));

    // Failures carry the messages of the operations; a missing file to read changes nothing.
    call(reader, "ReadMetaData", {Variant(dir.file("gone.jpg"))});
    // The reader still has the caption from the earlier read, so a missing file neither raises an
    // error nor clears the records.
    EXPECT_EQ(get(reader, "FFO_Caption"), text("Harbour at dusk"));
    // Overwriting is stricter than reading: here a missing file is an error, and its message gives
    // the file name without the folder.
    EXPECT_EQ(failure(box, "OverwriteMetaData", {Variant(dir.file("gone.jpg"))}),
              QStringLiteral("File not found: gone.jpg"));
    // A valid picture in another format, so the failure is due to the format and not to a missing
    // or damaged file.
    ASSERT_TRUE(picture.save(dir.file("photo.png"), "PNG"));
    EXPECT_EQ(failure(reader, "ReadMetaData", {Variant(dir.file("photo.png"))}),
              QStringLiteral("File is not in JPEG or TIFF format"));
    // Starts as a JPEG does, but the APP0 segment gives its length as 1, less than the 2 bytes the
    // length field itself takes. The explicit size 6 keeps the zero byte from ending the data
    // early.
    writeAll(dir.file("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6));
    EXPECT_EQ(failure(box, "OverwriteMetaData", {Variant(dir.file("broken.jpg"))}),
              QStringLiteral("Error overwriting JPEG Meta Data."));
    // A failed overwrite must leave the file byte for byte as it was.
    EXPECT_EQ(readAll(dir.file("broken.jpg")), QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6));
}

TEST(ImageBoxMetaDataTest, IccProfileKeptOnlyWhenAsked) {
    ScratchDir dir;
    const QString photo = dir.file("profiled.jpg");
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    // Gives the saved JPEG an embedded profile; without one, HasICCProfile would be false whatever
    // the setting.
    picture.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    ASSERT_TRUE(picture.save(photo, "JPG", 90));

    ImageBox box;
    EXPECT_EQ(get(box, "KeepICCProfile"), Variant(false));
    call(box, "LoadFromFile", {Variant(photo)});
    EXPECT_EQ(get(box, "HasICCProfile"), Variant(false));
    put(box, "KeepICCProfile", Variant(true));
    EXPECT_EQ(get(box, "KeepICCProfile"), Variant(true));
    // The same file is loaded a second time with the setting on, so the setting alone accounts for
    // the different result.
    call(box, "LoadFromFile", {Variant(photo)});
    EXPECT_EQ(get(box, "HasICCProfile"), Variant(true));
    call(box, "ClearICCProfile");
    EXPECT_EQ(get(box, "HasICCProfile"), Variant(false));
}

}  // namespace
