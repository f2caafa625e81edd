# Helpers shared by every folder's CMakeLists.txt.

# Build speed. The sources of each library and test program are compiled in batches (unity
# builds), and every compile starts from a precompiled header of the standard library, Qt and,
# in tests, GoogleTest. A precompiled header only serves compiles of the same flags and macros,
# so there is one per kind of target, built once and reused by every target of that kind (Qt
# gives libraries and programs alike -fPIC, so they share). Turning both options off gives a
# plain build that shows a missing #include or two files whose helpers clash.
option(PIXMOOR_UNITY_BUILD "Compile the sources of each target in batches" ON)
option(PIXMOOR_PRECOMPILED_HEADERS "Start every compile from a precompiled header" ON)
if(PIXMOOR_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC warns of types that use the anonymous namespace in included files (meant for headers);
  # in a unity build every source is an included file.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

set(PIXMOOR_PCH_CORE <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map>
    <memory> <optional> <span> <stdexcept> <string> <utility> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QString> <QStringList>)
set(PIXMOOR_PCH_WIDGETS ${PIXMOOR_PCH_CORE} <QImage> <QPainter> <QApplication> <QWidget>
    <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QCheckBox>)
set(PIXMOOR_PCH_TESTS ${PIXMOOR_PCH_WIDGETS} <gtest/gtest.h>)

# pixmoor_pch_<kind> compiles the precompiled header of one kind of target: `core` for targets
# of Qt Core without widgets, `widgets` for those with, `tests` for those with GoogleTest.
function(_pixmoor_pch_target kind headers)
  set(source ${PROJECT_BINARY_DIR}/pch/${kind}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Compiles the shared precompiled header.\n")
  endif()
  add_library(pixmoor_pch_${kind} OBJECT ${source})
  set_target_properties(pixmoor_pch_${kind} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  target_link_libraries(pixmoor_pch_${kind} PRIVATE ${ARGN})
  target_precompile_headers(pixmoor_pch_${kind} PRIVATE ${headers})
  # The header is only used with the options it was compiled with.
  if(kind STREQUAL "tests" AND PIXMOOR_SANITIZE)
    target_compile_options(pixmoor_pch_${kind} PRIVATE -O0)
  endif()
endfunction()
if(PIXMOOR_PRECOMPILED_HEADERS)
  _pixmoor_pch_target(core "${PIXMOOR_PCH_CORE}" Qt6::Core)
  _pixmoor_pch_target(widgets "${PIXMOOR_PCH_WIDGETS}" Qt6::Widgets)
  if(TARGET GTest::gtest)
    _pixmoor_pch_target(tests "${PIXMOOR_PCH_TESTS}" Qt6::Widgets GTest::gtest)
  endif()
endif()

# True in `out` when `target` links `wanted`, directly or through other targets.
function(_pixmoor_links out target wanted)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen)
  while(queue)
    list(POP_FRONT queue lib)
    if(lib STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Compiles the target's own .cpp files in batches of sixteen: each batch is one generated source
# that includes them by their path below the repository root. CMake's own unity sources name
# them by absolute path, which differs between clones and makes every batch miss in ccache.
# Sixteen compile in a fifth less processor time than eight (the Qt and standard templates
# both use are compiled once) and still give two cores enough batches to share.
macro(_pixmoor_unity_flush)
  if(batch OR mocs)
    list(APPEND batch ${mocs})
    set(mocs)
    list(JOIN batch "" content)
    set(unit ${PROJECT_BINARY_DIR}/unity/${target}/unity_${index}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "// Generated: compiles these sources as one.\n${content}")
    target_sources(${target} PRIVATE ${unit})
    set_source_files_properties(${unit} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
    math(EXPR index "${index} + 1")
    set(batch)
  endif()
endmacro()

# The target's headers and sources that declare Qt meta-objects (moc's input), in `out`.
function(_pixmoor_moc_inputs out folder sources)
  set(inputs)
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
    if(path MATCHES "\\.(h|cpp)$" AND EXISTS ${path})
      file(STRINGS ${path} declares REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
      if(declares)
        list(APPEND inputs ${path})
      endif()
    endif()
  endforeach()
  set(${out} ${inputs} PARENT_SCOPE)
endfunction()

# Runs moc on `inputs` in place of automoc, which would compile all of a target's moc output in
# one more unit that parses its headers once again. A header's output is included by the batch
# of the source of the same name, or the last batch when there is none (`moc_stems` and
# `moc_lines` list both, in step); that of a test source goes where the source includes it.
function(_pixmoor_moc target inputs)
  set(stems)
  set(lines)
  set(root ${PROJECT_BINARY_DIR}/moc)
  foreach(path ${inputs})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    get_filename_component(name ${path} NAME_WE)
    get_filename_component(dir ${relative} DIRECTORY)
    if(path MATCHES "\\.cpp$")
      set(output ${root}/${target}/${name}.moc)
    else()
      set(output ${root}/${target}/${dir}/moc_${name}.cpp)
      list(APPEND stems ${dir}/${name})
      list(APPEND lines "#include \"${target}/${dir}/moc_${name}.cpp\"\n")
    endif()
    qt6_generate_moc(${path} ${output} TARGET ${target})
    target_sources(${target} PRIVATE ${output})
    set_source_files_properties(${output} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  target_include_directories(${target} PRIVATE ${root} ${root}/${target})
  set(moc_stems ${stems} PARENT_SCOPE)
  set(moc_lines ${lines} PARENT_SCOPE)
endfunction()

function(_pixmoor_unity target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(batch)
  set(mocs)
  set(index 0)
  set(moc_stems)
  set(moc_lines)
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    _pixmoor_moc_inputs(inputs ${folder} "${sources}")
  endif()
  if(automoc AND NOT inputs)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  elseif(automoc AND folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    # (moc's commands can only be made in the target's own folder; elsewhere automoc stays.)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    _pixmoor_moc(${target} "${inputs}")
  endif()
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    file(RELATIVE_PATH built ${PROJECT_BINARY_DIR} ${path})
    if(relative MATCHES "^\\.\\./" OR NOT built MATCHES "^\\.\\./")
      continue()  # generated in the build folder
    endif()
    list(APPEND batch "#include \"${relative}\"\n")
    string(REGEX REPLACE "\\.cpp$" "" stem ${relative})
    list(FIND moc_stems ${stem} at)
    if(at GREATER -1)
      list(GET moc_lines ${at} line)
      list(APPEND mocs ${line})
      list(REMOVE_AT moc_stems ${at})
      list(REMOVE_AT moc_lines ${at})
    endif()
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    list(LENGTH batch count)
    if(count EQUAL 16)
      _pixmoor_unity_flush()
    endif()
  endforeach()
  list(APPEND mocs ${moc_lines})  # headers without a source of their name
  _pixmoor_unity_flush()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# pixmoor_speed_up(<target>)
# Gives a library or program a unity build and the precompiled header of its kind, which what
# it links decides; call it after target_link_libraries.
function(pixmoor_speed_up target)
  if(PIXMOOR_UNITY_BUILD)
    _pixmoor_unity(${target})
  endif()
  _pixmoor_links(gtest ${target} GTest::gtest)
  # Test code compiles at -O0 in the sanitizer build (the code under test keeps -O1): the test
  # programs are most of the build, and optimising them buys nothing.
  if(gtest AND PIXMOOR_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(NOT PIXMOOR_PRECOMPILED_HEADERS)
    return()
  endif()
  _pixmoor_links(widgets ${target} Qt6::Widgets)
  _pixmoor_links(core ${target} Qt6::Core)
  # GoogleTest's header depends on its macros, which only its users define.
  set(kind)
  if(gtest AND widgets AND TARGET pixmoor_pch_tests)
    set(kind tests)
  elseif(widgets)
    set(kind widgets)
  elseif(core)
    set(kind core)
  endif()
  if(kind)
    target_precompile_headers(${target} REUSE_FROM pixmoor_pch_${kind})
  endif()
endfunction()

# pixmoor_speed_up_folder(<folder>)
# pixmoor_speed_up for every library and program that <folder> made, once all are linked.
function(pixmoor_speed_up_folder folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY)$")
      pixmoor_speed_up(${target})
    endif()
  endforeach()
endfunction()

# Adds every direct subfolder of the current folder that holds a CMakeLists.txt.
function(pixmoor_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# pixmoor_library(<target> [SHARED] [NO_RESOURCES] [DIR <folder>] [EXCLUDE <subfolders...>]
#                 [LIBS <libs...>])
# A library of every .cpp/.h/.qrc/.ui file below DIR (default: the current folder), with the
# repository root on the include path so code includes "platform/vb/Err.h" and the like.
# EXCLUDE names subfolders of DIR that are libraries of their own and are not compiled here;
# NO_RESOURCES leaves the .qrc files out (a program of the folder compiles them).
function(pixmoor_library target)
  cmake_parse_arguments(ARG "SHARED;NO_RESOURCES" "DIR" "EXCLUDE;LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(ARG_NO_RESOURCES)
    list(FILTER sources EXCLUDE REGEX "\\.qrc$")
  endif()
  foreach(sub ${ARG_EXCLUDE})
    set(kept)
    foreach(source ${sources})
      string(FIND "${source}" "${ARG_DIR}/${sub}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept ${source})
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    # Nothing built here yet: an interface library keeps dependents linking.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  if(ARG_SHARED)
    add_library(${target} SHARED ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  pixmoor_speed_up(${target})
endfunction()

# pixmoor_test(<target> [NEEDS_DISPLAY] LIBS <libs...>)
# One GoogleTest program of every .cpp in the current folder. Each test is registered with
# CTest when ctest runs. Tests get an offscreen Qt platform unless they need a real X display.
function(pixmoor_test target)
  cmake_parse_arguments(ARG "NEEDS_DISPLAY" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE pixmoor_test_main ${ARG_LIBS})
  pixmoor_speed_up(${target})
  if(ARG_NEEDS_DISPLAY)
    # Tests on the one X display share its screen and clipboard: they run one at a time.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ENVIRONMENT "PIXMOOR_TEST_DISPLAY=1" RESOURCE_LOCK x11_display)
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# pixmoor_test_programs(<test> <MACRO> <program> [<MACRO> <program>...])
# Names programs of the build to a test program: each MACRO holds its program's path below the
# build folder (test::builtFile finds it; an absolute path would keep clones in other folders
# from sharing ccache), and the test is built after the programs.
function(pixmoor_test_programs test)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs macro program)
    target_compile_definitions(${test} PRIVATE
      ${macro}="$<PATH:RELATIVE_PATH,$<TARGET_FILE:${program}>,${PROJECT_BINARY_DIR}>")
    add_dependencies(${test} ${program})
  endwhile()
endfunction()

# pixmoor_template(<library> NAME <file name> [FOLDER <subfolder of plugins/>] [LIBS <libs...>])
# A template program: the current folder's sources as <library> (on the template runtime, so
# tests can reach them), and the program <file name> of its main.cpp and resources, written to
# plugins/<FOLDER>/ of the build, where the generators find the templates. The resources are
# compiled once, into the program: a static library's resources would not be linked anyway.
function(pixmoor_template library)
  cmake_parse_arguments(ARG "" "NAME;FOLDER" "LIBS" ${ARGN})
  pixmoor_library(${library} NO_RESOURCES LIBS pixmoor_plugin_runtime ${ARG_LIBS})
  file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(program ${library}_program)
  add_executable(${program} main.cpp)
  set_target_properties(${program} PROPERTIES OUTPUT_NAME "${ARG_NAME}"
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugins/${ARG_FOLDER})
  target_link_libraries(${program} PRIVATE ${library})
  # main.cpp declares no QObject: no moc run. The compiled resources are plain data and need no
  # precompiled header, which takes longer to load than they take to compile.
  set_target_properties(${program} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  if(resources)
    qt6_add_resources(compiled ${resources})
    set_source_files_properties(${compiled} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${program} PRIVATE ${compiled})
  endif()
  pixmoor_speed_up(${program})
endfunction()
