# cmake -DSOURCE_DIR=... -DLIST=... -DOUTPUT=... -DZIP=... -P SourcesZip.cmake:
# the files named in LIST, relative to SOURCE_DIR, packed into OUTPUT.
file(STRINGS ${LIST} files)
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${ZIP} -q -X -9 ${OUTPUT} ${files} WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zip could not pack the source")
endif()
