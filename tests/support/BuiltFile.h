#pragma once

#include <QString>

namespace pixmoor::test {

// A file of the build folder, from its path below it: the build folder is found above this
// test program. Built programs are named this way in test definitions, so that compiles do not
// depend on where the tree lies.
QString builtFile(const char* relative);

}  // namespace pixmoor::test
