# Turns a text of ours (UTF-8, one line per line: the rules, the phrases) into the file the client
# reads beside itself: the ANSI code page of the systems the game is made for (GBK) with CR LF line
# ends.
# -DSOURCE=... -DOUTPUT=... -DICONV=...
file(READ ${SOURCE} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(WRITE ${OUTPUT}.utf8 "${text}")
execute_process(COMMAND ${ICONV} -f UTF-8 -t GBK ${OUTPUT}.utf8 OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
file(REMOVE ${OUTPUT}.utf8)
if(failed)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${SOURCE} does not convert to GBK")
endif()
