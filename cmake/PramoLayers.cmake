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

# One static library per folder: every .cpp in it belongs to the library.
#
# Code includes headers by their path under src/ ("formats/field.h"). Instead of exposing all of
# src/, each library gets an include folder of its own in the build tree that links to its own
# source folders only. A library therefore sees its own headers and those of the libraries it
# links, and an include against the direction of the layers does not compile.
function(pramo_layer_library name)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  pramo_own_headers(${name} PUBLIC ${ARG_DIRS})
endfunction()

# Gives target an include folder that shows only the given source folders, under their paths
# below src/.
function(pramo_own_headers target scope)
  set(include_root ${CMAKE_BINARY_DIR}/layer_include/${target})
  foreach(dir IN LISTS ARGN)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${dir})
    get_filename_component(parent ${include_root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${include_root}/${rel})
      file(CREATE_LINK ${dir} ${include_root}/${rel} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${include_root})
endfunction()
