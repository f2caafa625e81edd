#pragma once

#include "core/settings/File.h"
#include "core/settings/FileSystemObject.h"
#include "platform/vb/Object.h"

// The program's one file-system object and the shared file-object variable.
//     modFSO::gobjFile = modFSO::gobjFSO->GetFile(path);
//     const auto size = modFSO::gobjFile->Size();
// Both are Nothing until set; using one while it is Nothing raises vb::Err 91.
namespace pixmoor::modFSO {

// Created by subSetupFS at start-up, released (reset) by the main window's shut-down.
extern vb::Object<Scripting::FileSystemObject> gobjFSO;

// Set by its users right before reading a file's name, size, type or dates; keeps the last
// file so taken.
extern vb::Object<Scripting::File> gobjFile;

// Creates gobjFSO when it is not set; a second call does nothing.
void subSetupFS();

}  // namespace pixmoor::modFSO
