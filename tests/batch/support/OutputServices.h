#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QProgressBar;

namespace pixmoor::test {

// Binds the services the batch writer and driver call on other parts of the program: the
// graphic engine, the JPEG 2000 hand-over to it, the FreeImage writer, the RAW EXIF copy, and
// a loading pipeline of Qt's readers. The task executor is bound by each test. Restores the
// bindings in place before when it goes out of scope.
class ScopedOutputServices {
public:
    ScopedOutputServices();
    ~ScopedOutputServices();
    ScopedOutputServices(const ScopedOutputServices&) = delete;
    ScopedOutputServices& operator=(const ScopedOutputServices&) = delete;

private:
    struct Saved;
    Saved* saved_;
};

// What a batch job shows while a test runs it, and a Cancel: while it lives, message boxes
// (answered OK) and error reports ("report: " and the report's text) go to `messages` in the
// order shown, and the stop flag is set when `progress` reaches `stopAt` (0: never), as a
// Cancel click at that point would set it.
class JobWatch {
public:
    JobWatch(QProgressBar& progress, int stopAt);
    ~JobWatch();
    JobWatch(const JobWatch&) = delete;
    JobWatch& operator=(const JobWatch&) = delete;

    QStringList messages;

private:
    struct Saved;
    Saved* saved_;
};

// A photo-like 24-bit test image: gradients with a little detail.
QImage makePhoto(int width, int height, int seed = 0);

}  // namespace pixmoor::test
