# The lower layers must stay usable without a widget toolkit (pramo-cli, tests without a display).
function(pramo_forbid_widgets target)
  get_target_property(libs ${target} LINK_LIBRARIES)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "Widgets")
      message(FATAL_ERROR "${target} must not link Qt Widgets (found ${lib})")
    endif()
    if(TARGET ${lib} AND NOT lib MATCHES "^Qt6::")
      get_target_property(type ${lib} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        pramo_forbid_widgets(${lib})
      endif()
    endif()
  endforeach()
endfunction()

# The readers serve pramo-cli, which starts faster without Qt Gui and what it loads.
function(pramo_forbid_gui target)
  get_target_property(libs ${target} LINK_LIBRARIES)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "Gui|Widgets|Network")
      message(FATAL_ERROR "${target} must link Qt Core only (found ${lib})")
    endif()
    if(TARGET ${lib} AND NOT lib MATCHES "^Qt6::")
      pramo_forbid_gui(${lib})
    endif()
  endforeach()
endfunction()

# One static library per folder, built from the sources its CMakeLists.txt lists (a subfolder's
# files by their path below the folder, "document/file_record.cpp").
#
# Code includes headers by their path under src/ ("formats/field.h"). Instead of exposing all of
# src/, each library gets an include folder of its own in the build tree that shows the headers it
# lists and no others. A library therefore sees its own headers and those of the libraries it
# links, and an include against the direction of the layers does not compile.
function(pramo_layer_library name)
  set(sources ${ARGN})
  # The text table (texts.def) is included like a header; as a source CMake would take it for a
  # linker's definition file.
  list(FILTER sources EXCLUDE REGEX "\\.def$")
  add_library(${name} STATIC ${sources})
  set(headers ${ARGN})
  list(FILTER headers INCLUDE REGEX "\\.(h|def)$")
  pramo_own_headers(${name} PUBLIC ${headers})
endfunction()

# Gives target an include folder that shows only the given headers (relative to the calling
# folder, or whole paths), under their paths below src/.
function(pramo_own_headers target scope)
  set(include_root ${CMAKE_BINARY_DIR}/layer_include/${target})
  # Made anew at every configure, so that a header taken off a list is no longer seen.
  file(REMOVE_RECURSE ${include_root})
  foreach(header IN LISTS ARGN)
    get_filename_component(header ${header} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${header})
    get_filename_component(parent ${include_root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${header} ${include_root}/${rel} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${include_root})
endfunction()

# Qt's include root holds every module, so a library that links Qt Core alone could still include
# <QtGui/QImage>. Each module instead gets a root of its own that shows its folder only.
function(pramo_separate_qt_includes)
  set(qt_root ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS})
  foreach(module IN LISTS ARGN)
    set(module_root ${CMAKE_BINARY_DIR}/qt_include/${module})
    file(MAKE_DIRECTORY ${module_root})
    if(NOT EXISTS ${module_root}/Qt${module})
      file(CREATE_LINK ${qt_root}/Qt${module} ${module_root}/Qt${module} SYMBOLIC)
    endif()
    pramo_replace_qt_root(Qt6::${module} ${qt_root} ${module_root})
  endforeach()
  # Every module links Qt6::Platform, which names the whole root too.
  pramo_replace_qt_root(Qt6::Platform ${qt_root} "")
endfunction()

function(pramo_replace_qt_root target qt_root replacement)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  list(TRANSFORM dirs REPLACE "^${qt_root}/?$" "${replacement}")
  list(REMOVE_ITEM dirs "")
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
endfunction()
