# cmake -DNPM=... -DSOURCE=... -DTARGET=... -P Install.cmake: DOSBox-X as the
# npm package that SOURCE's package-lock.json pins, installed into TARGET
# unless it is there already for that lock file.
set(installed ${TARGET}/node_modules/.package-lock.json)
if(EXISTS ${installed} AND NOT ${SOURCE}/package-lock.json IS_NEWER_THAN ${installed}
   AND NOT ${SOURCE}/package.json IS_NEWER_THAN ${installed})
  return()
endif()
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${TARGET})
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
                WORKING_DIRECTORY ${TARGET} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "npm ci could not install DOSBox-X")
endif()
