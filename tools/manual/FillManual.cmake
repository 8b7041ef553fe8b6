# Puts the option list into the man page:
# cmake -DPAGE=... -DOPTIONS=... -DOUTPUT=... -P FillManual.cmake
file(READ ${OPTIONS} OPTION_LIST)
string(REGEX REPLACE "\n$" "" OPTION_LIST "${OPTION_LIST}")
configure_file(${PAGE} ${OUTPUT} @ONLY)
