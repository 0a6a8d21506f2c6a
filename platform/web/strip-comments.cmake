# Copies a JavaScript file of the site without its comment lines (those
# whose first characters are "//") but the first, without blank lines and
# without the lines' indentation: the browser needs none of them, and every
# visitor downloads them. Comments after code on a line stay, as do block
# comments. (No string of the site's scripts runs over a line's end.)
#   cmake -DINPUT=FILE -DOUTPUT=FILE -P strip-comments.cmake, or
#   include() it and call strip_comment_lines(INPUT OUTPUT).
function(strip_comment_lines input output)
  file(READ ${input} text)
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n" text "${text}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n" text "${text}")
  string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
  file(WRITE ${output} "${text}")
endfunction()

if(DEFINED INPUT)
  strip_comment_lines(${INPUT} ${OUTPUT})
endif()
