#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

namespace pixmoor::vb {

// Run-time error numbers of the VB runtime that the procedures test for.
enum VbErrorNumber : std::int32_t {
    vbErrInvalidProcedureCall = 5,
    vbErrOverflow = 6,
    vbErrOutOfMemory = 7,
    vbErrSubscriptOutOfRange = 9,
    vbErrTypeMismatch = 13,
    vbErrOutOfStringSpace = 14,
    vbErrBadFileNameOrNumber = 52,
    vbErrFileNotFound = 53,
    vbErrDeviceIO = 57,
    vbErrDiskFull = 61,
    vbErrInputPastEndOfFile = 62,
    vbErrPermissionDenied = 70,
    vbErrPathFileAccess = 75,
    vbErrPathNotFound = 76,
    vbErrObjectNotSet = 91,
    vbErrInvalidPropertyValue = 380,
    // Errors of the common controls' collections (list items, column headers, list images).
    vbErrIndexOutOfBounds = 35600,
    vbErrElementNotFound = 35601,
    vbErrKeyNotUnique = 35602,
};

// The runtime's own description of an error number ("Overflow", "Type mismatch"...);
// "Application-defined or object-defined error" for numbers it does not know.
QString errorDescription(std::int32_t number);

// A run-time error: the `Err` object of a failing statement, thrown as an exception and
// caught by the procedure's error trap, which reads its number, description and source.
class Err : public std::exception {
public:
    // An error with the runtime's own description of `number`.
    explicit Err(std::int32_t number);
    Err(std::int32_t number, QString description, QString source = {});

    std::int32_t number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const QString& source() const noexcept { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::int32_t number_;
    QString description_;
    QString source_;
    std::string what_;
};

}  // namespace pixmoor::vb
