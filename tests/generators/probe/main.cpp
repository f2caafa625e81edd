// A template program for the generator tests: it reads the pack appended to its own file with
// the shared reader and prints one line per picture (name, length, MD5 of the JPEG bytes) and,
// for a slide show, the options. Exit code 0 when every picture reads back whole and is
// followed by its zero byte; 2 without a pack; 3 for a picture that does not read back.
#include "generators/ImagePack/ImagePackReader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTextStream>

using namespace pixmoor::ImagePack;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const Index index = fncReadIndex(self);
    QTextStream out(stdout);
    if (!index.hasPack) {
        out << "no pack\n";
        return 2;
    }
    for (const ImageIndexEntry& entry : index.entries) {
        const QByteArray picture = fncReadPicture(self, entry);
        if (picture.size() != qsizetype(entry.Length) + 1 || picture.back() != '\0')
            return 3;
        const QByteArray jpeg = picture.first(entry.Length);
        out << entry.Name << '\t' << entry.Length << '\t'
            << QCryptographicHash::hash(jpeg, QCryptographicHash::Md5).toHex() << '\n';
    }
    if (index.slideOptions)
        out << "OPTIONS\t" << index.slideOptions->BackColor << '\t' << index.slideOptions->Interval
            << '\n';
    return 0;
}
