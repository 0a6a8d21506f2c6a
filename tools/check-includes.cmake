# Refuses an include that goes round the layers: a quoted include by a
# relative or absolute path ("../draw/palette.h"), which the compiler finds
# beside the including file whatever the layer links, and an include of a
# layer's private header from outside its folder.
#   cmake -DSOURCE_DIR=ROOT -DLAYERS=app,platform,... -DPRIVATE_HEADERS=FOLDER/NAME,...
#         [-DSTAMP=FILE] -P check-includes.cmake
# Only files under FOLDER may include FOLDER/NAME. The stamp is touched when
# every include passed.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" LAYERS "${LAYERS}")
string(REPLACE "," ";" PRIVATE_HEADERS "${PRIVATE_HEADERS}")

set(sources)
foreach(layer ${LAYERS})
  file(GLOB_RECURSE found ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  list(APPEND sources ${found})
endforeach()

set(refused)
foreach(source ${sources})
  file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    if(included MATCHES "^(\\.|/)" OR included MATCHES "/\\.\\.?/")
      list(APPEND refused "${name}: \"${included}\" is a path, not a layer's header")
      continue()
    endif()
    foreach(private ${PRIVATE_HEADERS})
      get_filename_component(owner ${private} DIRECTORY)
      if(included STREQUAL private AND NOT name MATCHES "^${owner}/")
        list(APPEND refused "${name}: \"${included}\" is private to ${owner}/")
      endif()
    endforeach()
  endforeach()
endforeach()

if(refused)
  list(JOIN refused "\n  " report)
  message(FATAL_ERROR "Includes that go round the layers:\n  ${report}")
endif()
list(LENGTH sources count)
message(STATUS "Includes checked in ${count} files")
if(STAMP)
  file(TOUCH ${STAMP})
endif()
