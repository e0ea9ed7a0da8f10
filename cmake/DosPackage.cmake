# build/dos/TAVRIN.ZIP, a package as FreeDOS's package tools install it:
# 8.3 names, paths relative to the install target, Deflate.
#   APPINFO/TAVRIN.LSM        the description, CR LF
#   BIN/TAVRIN.EXE
#   DOC/TAVRIN/TAVRIN.TXT     the manual, CR LF
#   DOC/TAVRIN/LICENSE.TXT
#   DOC/TAVRIN/NEWS.TXT       the release's notes
#   SOURCE/TAVRIN/SOURCES.ZIP the source of this release
# cmake/PackDos.cmake makes it, the same bytes for every build of a commit.
find_program(TAVRIN_ZIP zip)
if(NOT TAVRIN_ZIP)
  if(TAVRIN_REQUIRE_DOS)
    message(FATAL_ERROR "TAVRIN.ZIP needs zip: apt-get install zip")
  endif()
  message(WARNING "No zip (Debian package zip): TAVRIN.ZIP is not made")
  return()
endif()

configure_file(doc/TAVRIN.LSM.in ${CMAKE_BINARY_DIR}/doc/TAVRIN.LSM @ONLY)
configure_file(doc/TAVRIN.TXT.in ${CMAKE_BINARY_DIR}/doc/TAVRIN.TXT @ONLY)

# What packs it anew when it changes: the source's folders and files (a new
# folder other than the core's is added here) and, in a git checkout, git's
# index, which a new or committed file changes. What it packs, PackDos.cmake
# asks git.
set(source_patterns .ci bench cmake doc platform scripts tests tools ${TAVRIN_CORE_FOLDERS})
list(TRANSFORM source_patterns APPEND /*)
list(APPEND source_patterns .clang-format .gitignore CMakeLists.txt LICENSE NEWS README.md)
list(TRANSFORM source_patterns PREPEND ${PROJECT_SOURCE_DIR}/)
file(GLOB_RECURSE source_paths CONFIGURE_DEPENDS ${source_patterns})
list(FILTER source_paths EXCLUDE REGEX "__pycache__|\\.pyc$")
execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} rev-parse --path-format=absolute
                        --git-path index
                OUTPUT_VARIABLE git_index OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(git_index AND EXISTS "${git_index}")
  list(APPEND source_paths ${git_index})
endif()

set(package ${CMAKE_BINARY_DIR}/dos/TAVRIN.ZIP)
set(pack ${PROJECT_SOURCE_DIR}/cmake/PackDos.cmake)
add_custom_command(
  OUTPUT ${package}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${CMAKE_BINARY_DIR}
          -DRELEASE_DATE=${TAVRIN_RELEASE_DATE} -DZIP=${TAVRIN_ZIP} -P ${pack}
  DEPENDS tavrin_dos ${CMAKE_BINARY_DIR}/dos/TAVRIN.EXE ${CMAKE_BINARY_DIR}/doc/TAVRIN.LSM
          ${CMAKE_BINARY_DIR}/doc/TAVRIN.TXT ${source_paths} ${pack}
  COMMENT "Packing TAVRIN.ZIP"
  VERBATIM)
add_custom_target(dos_package ALL DEPENDS ${package})
