# Helpers shared by every folder's CMakeLists.txt.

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

# pixmoor_library(<target> [SHARED] [DIR <folder>] [EXCLUDE <subfolders...>] [LIBS <libs...>])
# A library of every .cpp/.h/.qrc/.ui file below DIR (default: the current folder), with the
# repository root on the include path so code includes "platform/vb/Err.h" and the like.
# EXCLUDE names subfolders of DIR that are libraries of their own and are not compiled here.
function(pixmoor_library target)
  cmake_parse_arguments(ARG "SHARED" "DIR" "EXCLUDE;LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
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
endfunction()

# pixmoor_test(<target> [NEEDS_DISPLAY] LIBS <libs...>)
# One GoogleTest program of every .cpp in the current folder. Each test is registered with
# CTest when ctest runs. Tests get an offscreen Qt platform unless they need a real X display.
function(pixmoor_test target)
  cmake_parse_arguments(ARG "NEEDS_DISPLAY" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE pixmoor_test_main ${ARG_LIBS})
  if(ARG_NEEDS_DISPLAY)
    # Tests on the one X display share its screen and clipboard: they run one at a time.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ENVIRONMENT "PIXMOOR_TEST_DISPLAY=1" RESOURCE_LOCK x11_display)
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# pixmoor_template(<library> NAME <file name> [FOLDER <subfolder of plugins/>] [LIBS <libs...>])
# A template program: the current folder's sources as <library> (on the template runtime, so
# tests can reach them), and the program <file name> of its main.cpp and resources, written to
# plugins/<FOLDER>/ of the build, where the generators find the templates.
function(pixmoor_template library)
  cmake_parse_arguments(ARG "" "NAME;FOLDER" "LIBS" ${ARGN})
  pixmoor_library(${library} LIBS pixmoor_plugin_runtime ${ARG_LIBS})
  file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(program ${library}_program)
  add_executable(${program} main.cpp ${resources})
  set_target_properties(${program} PROPERTIES OUTPUT_NAME "${ARG_NAME}"
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugins/${ARG_FOLDER})
  target_link_libraries(${program} PRIVATE ${library})
endfunction()
