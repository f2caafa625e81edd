// The slide-show template program carried inside TarvikPixmoor: the resource file made by rcc
// from the built template (PIXMOOR_SLIDESHOW_RCC) is linked in as it is and registered as the
// resource ":/PLUGINS/SLIDESHOW" when the program starts.
#include <QResource>

#ifndef PIXMOOR_SLIDESHOW_RCC
#error "PIXMOOR_SLIDESHOW_RCC names the resource file to embed"
#endif

// The resource file's bytes, read by the assembler; the build recompiles this file whenever
// the resource file changes.
asm(".section .rodata\n"
    ".balign 16\n"
    ".global pixmoor_slideshow_rcc\n"
    ".type pixmoor_slideshow_rcc, @object\n"
    "pixmoor_slideshow_rcc:\n"
    ".incbin \"" PIXMOOR_SLIDESHOW_RCC "\"\n"
    ".previous\n");

extern "C" const unsigned char pixmoor_slideshow_rcc[];

namespace {

const bool gSlideShowTemplateRegistered = QResource::registerResource(pixmoor_slideshow_rcc);

}  // namespace
