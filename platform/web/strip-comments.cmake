# Copies a JavaScript file of the site without its comment lines (those
# whose first characters are "//") and blank lines: the browser needs
# neither, and every visitor downloads them. The file's own comments after
# code on a line stay, as do block comments.
file(READ ${INPUT} text)
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
string(REGEX REPLACE "\n[ \t]*\n" "\n" text "${text}")
string(REGEX REPLACE "\n[ \t]*\n" "\n" text "${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE ${OUTPUT} "${text}")
