// convert IN OUT: loads a picture with the image box of an installed Pixmoor and saves it in
// the format of OUT's extension; prints the picture's size.
#include "imagebox/ZimbrelImpl1/ImageBox.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: convert IN OUT\n");
        return 2;
    }
    pixmoor::imagebox::ImageBox box;
    if (box.LoadFromFile(QString::fromLocal8Bit(argv[1])) != pixmoor::com::S_OK)
        return 1;
    std::int32_t width = 0, height = 0;
    box.Get_ImageWidth(width);
    box.Get_ImageHeight(height);
    if (box.SaveToFile(QString::fromLocal8Bit(argv[2])) != pixmoor::com::S_OK)
        return 1;
    std::printf("%d x %d\n", int(width), int(height));
    return 0;
}
