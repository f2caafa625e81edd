# Every outside library, found once for the whole tree.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network Multimedia DBus Test)
# Qt's test library names the absolute build and source folders in every test compile (for
# QFINDTESTDATA, unused here); that would keep a clone in another folder from sharing ccache.
get_target_property(_pixmoor_test_defines Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER _pixmoor_test_defines EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_pixmoor_test_defines}")
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

find_package(PkgConfig REQUIRED)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng16)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(DEVIL REQUIRED IMPORTED_TARGET IL ILU)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)
add_library(Pixmoor::gif UNKNOWN IMPORTED)
set_target_properties(Pixmoor::gif PROPERTIES IMPORTED_LOCATION ${GIF_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${GIF_INCLUDE_DIR})

find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
add_library(Pixmoor::freeimage UNKNOWN IMPORTED)
set_target_properties(Pixmoor::freeimage PROPERTIES IMPORTED_LOCATION ${FREEIMAGE_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${FREEIMAGE_INCLUDE_DIR})

if(PIXMOOR_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The HTML parser the tests read generated pages with.
  pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
endif()
if(PIXMOOR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
