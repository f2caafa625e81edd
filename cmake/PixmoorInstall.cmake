# What an installed Pixmoor is made of, and the Debian package of it.
#
#   bin/TarvikPixmoor                          the program
#   lib/libqnzmlib.so.<version>                the image box library (SONAME libqnzmlib.so.<major>)
#   include/pixmoor/                           its public headers
#   lib/cmake/qnzmlib/, lib/pkgconfig/         its CMake package and pkg-config file
#   libexec/pixmoor/plugins/                   the template programs (the generators copy them)
#   share/pixmoor/help/                        the Help manual
#   share/applications/, share/metainfo/, share/icons/hicolor/   desktop entry, AppStream, icon
#
# The program finds its data and templates relative to its own folder (platform/app
# ProgramFolder.h), so the build tree, any install prefix and the package work alike.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(PixmoorMetainfo)

set(PIXMOOR_APP_ID com.korrinimaging.TarvikPixmoor)
set(PIXMOOR_RELEASE_DATE 2026-12-17)
set(PIXMOOR_RELEASE_DATE_RFC2822 "Thu, 17 Dec 2026 00:00:00 +0000")
set(PIXMOOR_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmoor)
set(PIXMOOR_TEMPLATES_DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pixmoor)
set(PIXMOOR_HEADERS_DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pixmoor)
set(PIXMOOR_PACKAGE_MAINTAINER "Korrin Imaging <packages@korrin-imaging.invalid>" CACHE STRING
    "Maintainer field of the Debian package")
set(_desktop ${PROJECT_SOURCE_DIR}/mainwindow/desktop)

# The relative paths between the program's folder and the folders of its data and templates.
file(RELATIVE_PATH PIXMOOR_DATA_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/pixmoor)
file(RELATIVE_PATH PIXMOOR_PROGRAM_FROM_DATA ${CMAKE_INSTALL_FULL_DATADIR}/pixmoor
     ${CMAKE_INSTALL_FULL_BINDIR})
file(RELATIVE_PATH PIXMOOR_TEMPLATES_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/pixmoor)
file(RELATIVE_PATH PIXMOOR_PROGRAM_FROM_TEMPLATES ${CMAKE_INSTALL_FULL_LIBEXECDIR}/pixmoor
     ${CMAKE_INSTALL_FULL_BINDIR})
file(RELATIVE_PATH _lib_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/InstallLayout.h.in
               ${PROJECT_BINARY_DIR}/generated/platform/app/InstallLayout.h @ONLY)

# The Help manual beside the program in the build tree, copied again (in one step: it is small)
# whenever a page changes.
file(GLOB_RECURSE _help_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/mainwindow/help/*)
set(_help_copies)
foreach(source ${_help_sources})
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/mainwindow/help ${source})
  list(APPEND _help_copies ${PROJECT_BINARY_DIR}/help/${relative})
endforeach()
add_custom_command(OUTPUT ${_help_copies}
                   COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/mainwindow/help
                           ${PROJECT_BINARY_DIR}/help
                   DEPENDS ${_help_sources})
add_custom_target(pixmoor_help ALL DEPENDS ${_help_copies})

# The program and the image box library.
set_target_properties(qnzmlib PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
if(TARGET TarvikPixmoor)
  add_dependencies(TarvikPixmoor pixmoor_help)
  set_target_properties(TarvikPixmoor PROPERTIES INSTALL_RPATH "$ORIGIN/${_lib_from_program}")
  install(TARGETS TarvikPixmoor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS qnzmlib LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The public headers: the image box's own header and every project header it includes.
function(_pixmoor_header_closure out)
  set(queue ${ARGN})
  set(seen)
  while(queue)
    list(POP_FRONT queue header)
    if(header IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${header})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND queue ${included})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
_pixmoor_header_closure(_public_headers imagebox/ZimbrelImpl1/ImageBox.h)
foreach(header ${_public_headers})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${PIXMOOR_HEADERS_DESTINATION}/${folder})
endforeach()

# The CMake package (find_package(qnzmlib) gives Pixmoor::qnzmlib) and the pkg-config file,
# both relocatable: they find the prefix from their own place.
set(_package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/qnzmlib)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/qnzmlibConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/qnzmlibConfig.cmake
                              INSTALL_DESTINATION ${_package_folder})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/qnzmlibConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/qnzmlibConfig.cmake
              ${PROJECT_BINARY_DIR}/package/qnzmlibConfigVersion.cmake
        DESTINATION ${_package_folder})
file(RELATIVE_PATH PIXMOOR_PREFIX_FROM_PKGCONFIG ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" PIXMOOR_PREFIX_FROM_PKGCONFIG "${PIXMOOR_PREFIX_FROM_PKGCONFIG}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/qnzmlib.pc.in ${PROJECT_BINARY_DIR}/package/qnzmlib.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/qnzmlib.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The template programs, each in the plugins/ subfolder it has in the build tree.
function(_pixmoor_install_templates folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(output ${target} RUNTIME_OUTPUT_DIRECTORY)
    string(FIND "${output}/" "${PROJECT_BINARY_DIR}/plugins/" at)
    if(type STREQUAL "EXECUTABLE" AND at EQUAL 0)
      file(RELATIVE_PATH relative ${PROJECT_BINARY_DIR} ${output})
      install(TARGETS ${target} RUNTIME DESTINATION ${PIXMOOR_TEMPLATES_DESTINATION}/${relative})
    endif()
  endforeach()
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    _pixmoor_install_templates(${child})
  endforeach()
endfunction()
_pixmoor_install_templates(${PROJECT_SOURCE_DIR}/plugins)

# Data, desktop entry, AppStream file and icon.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/mainwindow/help/ DESTINATION ${PIXMOOR_DATA_DESTINATION}/help)
install(FILES ${_desktop}/${PIXMOOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
pixmoor_write_metainfo(${_desktop}/${PIXMOOR_APP_ID}.metainfo.xml.in
                       ${PROJECT_BINARY_DIR}/package/${PIXMOOR_APP_ID}.metainfo.xml
                       "${PIXMOOR_WEBSITE}" ${PROJECT_VERSION} ${PIXMOOR_RELEASE_DATE})
install(FILES ${PROJECT_BINARY_DIR}/package/${PIXMOOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${_desktop}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The copyright and change log every Debian package carries (the log compressed as Debian
# wants it: gzip -9, no time stamp).
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${PROJECT_BINARY_DIR}/package/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/package/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_BINARY_DIR}/package/copyright ${PROJECT_BINARY_DIR}/package/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pixmoor)

# The Debian package: `cpack -G DEB` in a build folder configured with -DCMAKE_INSTALL_PREFIX=/usr.
set(CPACK_PACKAGE_NAME pixmoor)
set(CPACK_PACKAGE_VENDOR "${PIXMOOR_COMPANY}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PIXMOOR_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvik Pixmoor loads every image of an image basket, applies a list of\n"
    "editing tasks to it and writes the results under names built from rules,\n"
    "in one of about twenty formats. The same baskets make multi-page TIFF and\n"
    "PDF files, animated GIFs, AVI movies, web albums, thumbnail pages,\n"
    "screensavers and slide shows. The package also holds the image box\n"
    "library libqnzmlib with its headers, CMake package and pkg-config file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "${PIXMOOR_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# FreeImage is loaded when first needed, not linked, so shlibdeps cannot see it; the browser
# that shows the Help manual is started through xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libfreeimage3)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The library's folder is a linker folder: ldconfig runs by trigger.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
if(PIXMOOR_WEBSITE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PIXMOOR_WEBSITE}")
endif()
include(CPack)
