#pragma once

#include <QByteArrayView>
#include <QString>

#include <initializer_list>

namespace pixmoor::imagebox {

// Creates or replaces a file with the given parts in order. The bytes go to a new file in the
// same folder, written unbuffered so that a short write (a full disk) is seen, and replace the
// old file only once all of them are on disk: a failure leaves the old file as it was. Throws
// EFCreateError ("Cannot create file "name". reason").
void SaveFileParts(const QString& fileName, std::initializer_list<QByteArrayView> parts);

}  // namespace pixmoor::imagebox
