# build/dos/TAVRIN.ZIP, a package as FreeDOS's package tools install it:
# 8.3 names, paths relative to the install target, Deflate.
#   APPINFO/TAVRIN.LSM        the description, CR LF
#   BIN/TAVRIN.EXE
#   DOC/TAVRIN/TAVRIN.TXT     the manual, CR LF
#   DOC/TAVRIN/LICENSE.TXT
#   DOC/TAVRIN/NEWS.TXT       the release's notes
#   SOURCE/TAVRIN/SOURCES.ZIP the source of this release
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

# The source: the files at the top and every file of its folders (a new
# folder is added here), without Python's caches.
set(source_patterns .ci/* bench/* cli/* cmake/* doc/* platform/* print/* run/* scripts/*
    settings/* tests/* weekday/* .clang-format .gitignore CMakeLists.txt LICENSE NEWS README.md)
list(TRANSFORM source_patterns PREPEND ${PROJECT_SOURCE_DIR}/)
file(GLOB_RECURSE source_files RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${source_patterns})
list(FILTER source_files EXCLUDE REGEX "__pycache__|\\.pyc$")
list(SORT source_files)
string(REPLACE ";" "\n" source_list "${source_files}")
file(WRITE ${CMAKE_BINARY_DIR}/dos/sources.txt "${source_list}\n")
list(TRANSFORM source_files PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE source_paths)

set(stage ${CMAKE_BINARY_DIR}/dos/package)
set(package ${CMAKE_BINARY_DIR}/dos/TAVRIN.ZIP)
set(crlf ${PROJECT_SOURCE_DIR}/cmake/CrLf.cmake)
add_custom_command(
  OUTPUT ${package}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${package}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/APPINFO ${stage}/BIN ${stage}/DOC/TAVRIN
          ${stage}/SOURCE/TAVRIN
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/dos/TAVRIN.EXE ${stage}/BIN/TAVRIN.EXE
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_BINARY_DIR}/doc/TAVRIN.LSM
          -DOUTPUT=${stage}/APPINFO/TAVRIN.LSM -P ${crlf}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_BINARY_DIR}/doc/TAVRIN.TXT
          -DOUTPUT=${stage}/DOC/TAVRIN/TAVRIN.TXT -P ${crlf}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/LICENSE
          -DOUTPUT=${stage}/DOC/TAVRIN/LICENSE.TXT -P ${crlf}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/NEWS
          -DOUTPUT=${stage}/DOC/TAVRIN/NEWS.TXT -P ${crlf}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DLIST=${CMAKE_BINARY_DIR}/dos/sources.txt
          -DOUTPUT=${stage}/SOURCE/TAVRIN/SOURCES.ZIP -DZIP=${TAVRIN_ZIP}
          -P ${PROJECT_SOURCE_DIR}/cmake/SourcesZip.cmake
  # SOURCE/ with its slash: add_custom_command takes a bare SOURCE for a keyword.
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${TAVRIN_ZIP} -q -X -D -r -9 ${package} APPINFO/ BIN/
          DOC/ SOURCE/
  DEPENDS tavrin_dos ${CMAKE_BINARY_DIR}/dos/TAVRIN.EXE ${CMAKE_BINARY_DIR}/doc/TAVRIN.LSM
          ${CMAKE_BINARY_DIR}/doc/TAVRIN.TXT ${source_paths} ${crlf}
          ${PROJECT_SOURCE_DIR}/cmake/SourcesZip.cmake
  COMMENT "Packing TAVRIN.ZIP")
add_custom_target(dos_package ALL DEPENDS ${package})
