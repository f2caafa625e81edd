#pragma once

// Loading and saving every settings record (core/settings/SettingsRecords.h) through the
// settings store, and the first-run defaults. None of these raise errors to the caller: a
// failure is reported through the global error handler and the program goes on.
namespace pixmoor::modINI {

// Loads every record: at start-up, and again whenever the main window asks.
void subLoadAllSettings();

// Stores every record; the main window's shut-down calls it after copying its layout back.
void subSaveAllSettings();

// The load: Print with its fixed defaults, then the first-run test on ExportMetadata\sFolder
// (missing, or exactly "NEW": subLoadSetup and nothing more), then every other key, each read
// with its member's current value as default except the fixed defaults of JPEGFromRAW and
// RawSetting\bUseRAW. A stored "app.path" in one of the folder keys becomes the user's folder.
// A value that cannot be read or converted is reported once and skipped; a store that cannot
// be opened is reported and ends the load.
void subLoadRegistrySettings();

// The save: all 407 values in the save order, written to the store in one replacement of its
// file. A value the store refuses (text holding NUL) is reported and keeps its stored text; a
// store that cannot be written is reported and keeps its old file.
void subSaveRegistrySettings();

// The first-run defaults of every record but Print; creates the capture and scanning folders
// when missing. Writes nothing to the store.
void subLoadSetup();

}  // namespace pixmoor::modINI
