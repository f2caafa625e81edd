#pragma once

// A private configuration of the scanner library for one test: its dll.conf lists only the
// "test" backend (or nothing), and test.conf sets up that backend's two virtual devices with a
// small scan area so that scans take milliseconds. The per-user settings (where device
// settings are remembered) are private to the test as well.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pixmoor::test {

class SaneTestConfig {
public:
    // Lines added to (or overriding) the defaults of test.conf, such as
    // "read-status-code \"SANE_STATUS_IO_ERROR\"".
    explicit SaneTestConfig(const QByteArray& extra = {}, bool withBackend = true)
        : saved_(qgetenv("SANE_CONFIG_DIR")),
          hadSaved_(qEnvironmentVariableIsSet("SANE_CONFIG_DIR")),
          savedSettings_(qgetenv("XDG_CONFIG_HOME")),
          hadSavedSettings_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        write("dll.conf", withBackend ? QByteArray("test\n") : QByteArray());
        write("test.conf", QByteArray("number_of_devices 2\n"
                                      "mode Gray\n"
                                      "depth 8\n"
                                      "resolution 50.0\n"
                                      "test-picture \"Solid white\"\n"
                                      "tl_x 0.0\n"
                                      "tl_y 0.0\n"
                                      "br_x 20.0\n"
                                      "br_y 10.0\n") +
                                extra);
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
    }
    ~SaneTestConfig() {
        restore("SANE_CONFIG_DIR", hadSaved_, saved_);
        restore("XDG_CONFIG_HOME", hadSavedSettings_, savedSettings_);
    }
    SaneTestConfig(const SaneTestConfig&) = delete;
    SaneTestConfig& operator=(const SaneTestConfig&) = delete;

private:
    static void restore(const char* name, bool had, const QByteArray& value) {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    void write(const char* name, const QByteArray& text) {
        QFile file(QDir(dir_.path()).filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QTemporaryDir dir_;
    QTemporaryDir settings_;
    QByteArray saved_;
    bool hadSaved_;
    QByteArray savedSettings_;
    bool hadSavedSettings_;
};

}  // namespace pixmoor::test
