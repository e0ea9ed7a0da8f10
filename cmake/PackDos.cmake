# cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DRELEASE_DATE=YYYY-MM-DD -DZIP=... -P PackDos.cmake
# makes BUILD_DIR/dos/TAVRIN.ZIP, the same bytes for every build of one commit:
# one file time for every entry, a fixed order, fixed permissions, and no
# owner or extended times (zip -X).
#
# The time is SOURCE_DATE_EPOCH when it is set, else the commit's date, else
# (a tree without git) the release date. SOURCES.ZIP holds the files git
# tracks, or, without git, the files of the tree but a build's.
cmake_policy(VERSION 3.20)
set(stage ${BUILD_DIR}/dos/package)
set(package ${BUILD_DIR}/dos/TAVRIN.ZIP)
file(REMOVE_RECURSE ${stage} ${package})
# zip writes DOS times, which are local: UTC, whoever builds.
set(ENV{TZ} UTC)

macro(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed: ${said}")
  endif()
endmacro()

# Is the source a git checkout of its own (not a tree unpacked inside another)?
find_program(git_program git)
if(git_program)
  execute_process(COMMAND ${git_program} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  RESULT_VARIABLE no_git OUTPUT_VARIABLE top ERROR_VARIABLE git_said
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
  set(no_git ON)
  set(git_said "git is not installed (apt-get install git)")
endif()
file(REAL_PATH ${SOURCE_DIR} source_real)
if(NOT no_git)
  file(REAL_PATH "${top}" top)
  if(NOT top STREQUAL source_real)
    set(no_git ON)
  endif()
elseif(EXISTS ${SOURCE_DIR}/.git)
  # Packed as a tree without git, a checkout would ship its untracked files.
  message(FATAL_ERROR "git cannot read the checkout ${SOURCE_DIR}, whose tracked files "
                      "SOURCES.ZIP holds: ${git_said}")
endif()

if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch $ENV{SOURCE_DATE_EPOCH})
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970, not ${epoch}")
  endif()
elseif(NOT no_git)
  run(git -C ${SOURCE_DIR} log -1 --format=%ct)
  string(STRIP "${said}" epoch)
else()
  # Midnight UTC of the release date, from the civil calendar.
  string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" matched ${RELEASE_DATE})
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR epoch "(${era} * 146097 + ${year_of_era} * 365 + ${year_of_era} / 4
                    - ${year_of_era} / 100 + ${day_of_year} - 719468) * 86400")
endif()

# A DOS time holds even seconds: the one below, not zip's rounding up.
math(EXPR epoch "${epoch} - ${epoch} % 2")

# The files of the source, sorted.
if(NOT no_git)
  run(git -C ${SOURCE_DIR} -c core.quotePath=false ls-files)
  string(STRIP "${said}" said)
  string(REPLACE "\n" ";" sources "${said}")
else()
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
  file(RELATIVE_PATH build_in_source ${source_real} ${BUILD_DIR})
  list(FILTER sources EXCLUDE REGEX "(^|/)(build[^/]*|__pycache__|\\.git)/|\\.pyc$")
  if(NOT build_in_source MATCHES "^\\.\\./")
    list(FILTER sources EXCLUDE REGEX "^${build_in_source}/")
  endif()
endif()
list(SORT sources)
foreach(source ${sources})
  if(EXISTS ${SOURCE_DIR}/${source} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${source})
    get_filename_component(folder ${stage}/sources/${source} DIRECTORY)
    file(COPY ${SOURCE_DIR}/${source} DESTINATION ${folder})
    list(APPEND packed ${source})
  endif()
endforeach()

# The DOS package: its documents with DOS line ends.
function(dos_text input output)
  file(READ ${input} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${stage}/${output} "${text}")
endfunction()
set(entries APPINFO/TAVRIN.LSM BIN/TAVRIN.EXE DOC/TAVRIN/LICENSE.TXT DOC/TAVRIN/NEWS.TXT
            DOC/TAVRIN/TAVRIN.TXT SOURCE/TAVRIN/SOURCES.ZIP)
dos_text(${BUILD_DIR}/doc/TAVRIN.LSM APPINFO/TAVRIN.LSM)
file(COPY ${BUILD_DIR}/dos/TAVRIN.EXE DESTINATION ${stage}/BIN)
dos_text(${SOURCE_DIR}/LICENSE DOC/TAVRIN/LICENSE.TXT)
dos_text(${SOURCE_DIR}/NEWS DOC/TAVRIN/NEWS.TXT)
dos_text(${BUILD_DIR}/doc/TAVRIN.TXT DOC/TAVRIN/TAVRIN.TXT)

# Executables 755, the rest 644, whatever the umask; one time for all.
function(settle folder)
  run(find ${folder} -type f -perm /111 -exec chmod 0755 {} +)
  run(find ${folder} -type f ! -perm /111 -exec chmod 0644 {} +)
  run(find ${folder} -exec touch -h -d @${epoch} {} +)
endfunction()

settle(${stage}/sources)
file(MAKE_DIRECTORY ${stage}/SOURCE/TAVRIN)
execute_process(COMMAND ${ZIP} -q -X -9 ${stage}/SOURCE/TAVRIN/SOURCES.ZIP ${packed}
                WORKING_DIRECTORY ${stage}/sources RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zip could not pack the source")
endif()
file(REMOVE_RECURSE ${stage}/sources)
settle(${stage})
execute_process(COMMAND ${ZIP} -q -X -D -9 ${package} ${entries} WORKING_DIRECTORY ${stage}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zip could not pack TAVRIN.ZIP")
endif()
