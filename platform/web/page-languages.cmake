# Writes the site's page from its source: the language menu gains an item
# for each translation (TRANSLATIONS: po/*.po, separated by "|"), named in
# its own language (the PO file's X-Language-Name), in place of the line
# below in the source.
set(MARKER "<!-- the other languages -->")
file(READ ${PAGE} page)
set(items "")
string(REPLACE "|" ";" TRANSLATIONS "${TRANSLATIONS}")
foreach(po ${TRANSLATIONS})
  get_filename_component(code ${po} NAME_WE)
  file(STRINGS ${po} header REGEX "^\"X-Language-Name: " LIMIT_COUNT 1 ENCODING UTF-8)
  string(REGEX REPLACE "^\"X-Language-Name: (.*)\\\\n\"$" "\\1" name "${header}")
  if(name STREQUAL "" OR name STREQUAL header)
    message(FATAL_ERROR "${po} has no X-Language-Name header")
  endif()
  string(APPEND items "<button type=\"button\" role=\"menuitemradio\" tabindex=\"-1\" aria-checked=\"false\" "
                      "lang=\"${code}\" data-language=\"${code}\">${name}</button>\n")
endforeach()
string(FIND "${page}" "${MARKER}\n" at)
if(at LESS 0)
  message(FATAL_ERROR "${PAGE} lacks the line ${MARKER}")
endif()
string(REPLACE "${MARKER}\n" "${items}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
