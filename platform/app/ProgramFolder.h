#pragma once

#include <QString>

namespace pixmoor::app {

// The folder of the running program, without a trailing "/".
QString programFolder();

// Puts another folder in its place (tests use a scratch folder); an empty text restores the
// program's own. Returns the folder set before ("" for the program's own).
QString setProgramFolder(const QString& folder);

// What the program ships with besides itself: data (the Help manual) and the template programs
// (plugins/greetings/, plugins/screensavers/, the slide-show template).
enum class Shipped { Data, Templates };

// The path of a shipped file or folder, `relative` to where its kind is kept ("help/index.html",
// "plugins/screensavers"). A program run from its build tree keeps everything in its own folder.
// An installed program (bin/ of a prefix) keeps data in share/pixmoor/ and the templates in
// libexec/pixmoor/ of the same prefix, found from the program's own place, so any prefix and
// the Debian package work alike. The path is given whether or not the file exists.
QString shippedPath(Shipped kind, const QString& relative);

}  // namespace pixmoor::app
