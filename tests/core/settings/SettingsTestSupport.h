#pragma once

#include "core/settings/SettingsRecords.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

namespace pixmoor::test {

// Every settings record back to zero, false and empty, as at process start.
inline void resetSettingsRecords() {
    gPrint = {};
    gJPEGFromRAW = {};
    gExportMetadata = {};
    gRawSetting = {};
    gThumbnailPages = {};
    gExtractVideoFrames = {};
    gExtractMultipage = {};
    gTIFF2PDF = {};
    gRaw = {};
    gAVI = {};
    gSaveAdvanced = {};
    gAnimatedGIF = {};
    gASCIIhtml = {};
    gAlbum = {};
    gCapture = {};
    gTwain = {};
    gSlideShow = {};
    gGreeting = {};
    gScreenSaver = {};
    gEdit = {};
    gSavePreview = {};
    gSaveSingle = {};
    gGeneral = {};
    gWindow = {};
    gBrowse = {};
    gPreview = {};
    gDivider = {};
    gFolder = {};
    gQueue = {};
    gMetadata = {};
}

// A private settings store and user folders for one test: XDG_CONFIG_HOME points into a
// scratch folder whose user-dirs.dirs names Pictures and Documents folders inside it, and the
// settings records start from zero.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        pictures_ = dir_.file("Pictures");
        documents_ = dir_.file("Documents");
        QDir().mkpath(pictures_);
        QDir().mkpath(documents_);
        writeAll(dir_.file("user-dirs.dirs"), "XDG_PICTURES_DIR=\"" + pictures_.toUtf8() +
                                                  "\"\nXDG_DOCUMENTS_DIR=\"" + documents_.toUtf8() +
                                                  "\"\n");
        hive_ = registry::hiveFilePath();
        resetSettingsRecords();
    }
    void TearDown() override {
        resetSettingsRecords();
        qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    // Writes the hive file with these lines after the header.
    void plantHive(const QByteArray& body) {
        QDir().mkpath(QFileInfo(hive_).path());
        writeAll(hive_, "Windows Registry Editor Version 5.00\n\n" + body);
    }

    ScratchDir dir_;
    QString pictures_;
    QString documents_;
    QString hive_;

private:
    QByteArray savedConfig_;
};

}  // namespace pixmoor::test
