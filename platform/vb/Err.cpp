/*
 * Turns VB run-time error numbers into the exceptions thrown by the platform code. An error built
 * from a number alone takes its text from the switch here, while the fuller constructor takes text
 * from the caller, as withPath does to add a file path. Both end in the same constructor, which
 * stores everything that the accessors later return.
 */
#include "platform/vb/Err.h"

#include <utility>

namespace pixmoor::vb {

QString errorDescription(std::int32_t number) {
    switch (number) {
        case vbErrInvalidProcedureCall:
            return QStringLiteral("Invalid procedure call or argument");
        case vbErrOverflow:
            return QStringLiteral("Overflow");
        case vbErrOutOfMemory:
            return QStringLiteral("Out of memory");
        case vbErrSubscriptOutOfRange:
            return QStringLiteral("Subscript out of range");
        case vbErrTypeMismatch:
            return QStringLiteral("Type mismatch");
        case vbErrOutOfStringSpace:
            return QStringLiteral("Out of string space");
        case vbErrBadFileNameOrNumber:
            return QStringLiteral("Bad file name or number");
        case vbErrFileNotFound:
            return QStringLiteral("File not found");
        case vbErrDeviceIO:
            return QStringLiteral("Device I/O error");
        case vbErrDiskFull:
            return QStringLiteral("Disk full");
        case vbErrInputPastEndOfFile:
            return QStringLiteral("Input past end of file");
        case vbErrPermissionDenied:
            return QStringLiteral("Permission denied");
        case vbErrPathFileAccess:
            return QStringLiteral("Path/File access error");
        case vbErrPathNotFound:
            return QStringLiteral("Path not found");
        case vbErrObjectNotSet:
            return QStringLiteral("Object variable or With block variable not set");
        case vbErrInvalidPropertyValue:
            return QStringLiteral("Invalid property value");
        case vbErrIndexOutOfBounds:
            return QStringLiteral("Index out of bounds");
        case vbErrElementNotFound:
            return QStringLiteral("Element not found");
        case vbErrKeyNotUnique:
            return QStringLiteral("Key is not unique in collection");
        default:
            // Numbers without a case, such as 1000, still get a text, so the one-argument
            // constructor does not leave the description empty.
            return QStringLiteral("Application-defined or object-defined error");
    }
}

// Err(6) gets the description "Overflow", an empty source and the what() text "6 - Overflow".
Err::Err(std::int32_t number) : Err(number, errorDescription(number)) {}

// Members are initialised in the order the class declares them, so what_ must stay last: it reads
// number_ and description_, not the parameter that has been moved from. The text is stored because
// what() returns a pointer into it.
Err::Err(std::int32_t number, QString description, QString source)
    : number_(number),
      description_(std::move(description)),
      source_(std::move(source)),
      what_(QString::number(number_).toStdString() + " - " + description_.toStdString()) {}

}  // namespace pixmoor::vb
