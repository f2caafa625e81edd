#pragma once

#include <QString>

namespace pixmoor::app {

// The folder of the running program, without a trailing "/": the template programs live
// below it (plugins/greetings/, plugins/screensavers/).
QString programFolder();

// Puts another folder in its place (tests use a scratch folder); an empty text restores the
// program's own. Returns the folder set before ("" for the program's own).
QString setProgramFolder(const QString& folder);

}  // namespace pixmoor::app
