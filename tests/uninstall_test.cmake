# The uninstall script on a made-up install: it removes the listed files and
# the program's own folders once empty, and leaves shared folders, a folder
# of its own that still holds something else, and files it did not install.
#   cmake -DSCRIPT=tools/uninstall.cmake -DWORK=DIR -P tests/uninstall_test.cmake
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")
set(installed
  "${prefix}/bin/mindmirror"
  "${prefix}/lib/x86_64-linux-gnu/mindmirror/mindmirror-sdl2.so"
  "${prefix}/share/doc/mindmirror/copyright"
  "${prefix}/share/doc/mindmirror/changelog.gz"
  "${prefix}/share/icons/hicolor/16x16/apps/mindmirror.png")
foreach(file IN LISTS installed)
  file(WRITE "${file}" "x")
endforeach()
file(WRITE "${prefix}/bin/other-program" "x")
file(WRITE "${prefix}/share/icons/hicolor/16x16/apps/other.png" "x")
file(WRITE "${prefix}/share/doc/mindmirror/notes.txt" "not installed")
string(REPLACE ";" "\n" manifest "${installed}")
file(WRITE "${WORK}/install_manifest.txt" "${manifest}\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${WORK}/install_manifest.txt
                        -DMODULE_FOLDER=lib/x86_64-linux-gnu/mindmirror -DDOC_FOLDER=share/doc/mindmirror
                        -P ${SCRIPT}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the uninstall failed: ${result}")
endif()
foreach(gone IN LISTS installed ITEMS "${prefix}/lib/x86_64-linux-gnu/mindmirror")
  if(EXISTS "${gone}")
    message(FATAL_ERROR "still there: ${gone}")
  endif()
endforeach()
foreach(kept "${prefix}/bin/other-program" "${prefix}/share/icons/hicolor/16x16/apps/other.png"
             "${prefix}/lib/x86_64-linux-gnu" "${prefix}/share/doc/mindmirror/notes.txt")
  if(NOT EXISTS "${kept}")
    message(FATAL_ERROR "removed, but not the program's: ${kept}")
  endif()
endforeach()

# A second uninstall finds everything gone and says so; a missing manifest
# is an error.
execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${WORK}/install_manifest.txt
                        -DMODULE_FOLDER=lib/x86_64-linux-gnu/mindmirror -DDOC_FOLDER=share/doc/mindmirror
                        -P ${SCRIPT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "Already gone: ${prefix}/bin/mindmirror")
  message(FATAL_ERROR "a second uninstall: ${result} ${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${WORK}/none.txt -P ${SCRIPT}
                RESULT_VARIABLE result ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "an uninstall without a manifest succeeded")
endif()
file(REMOVE_RECURSE "${WORK}")
