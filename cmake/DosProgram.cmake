# Builds dos/TAVRIN.EXE: freestanding 16-bit code, our own start-up code,
# linker script and MZ header; no library of any DOS compiler. It is
# compiled and linked by custom commands with the command lines of
# cmake/DosCompiler.cmake, so that none of the host's flags reach it.

set(TAVRIN_DOS_PLATFORM_SOURCES
  platform/dos/start.S
  platform/dos/dos.S
  platform/dos/console.S
  platform/dos/files.S
  platform/dos/process.S
  platform/dos/clock.cpp
  platform/dos/command.cpp
  platform/dos/console.cpp
  platform/dos/date.cpp
  platform/dos/dos_call.cpp
  platform/dos/files.cpp
  platform/dos/main.cpp
  platform/dos/memory.cpp
  platform/dos/process.cpp
  platform/dos/runtime.cpp
  platform/dos/settings_layout.cpp)

# tavrin_dos_program(name output sources...): a target that compiles the
# sources, each into an object of this program's own, and links them to a
# raw MZ file. Sources are relative to the top of the tree.
function(tavrin_dos_program name output)
  set(objects "")
  foreach(source ${ARGN})
    set(object ${CMAKE_BINARY_DIR}/dos_objects/${name}/${source}.o)
    tavrin_dos_compile_command(command ${PROJECT_SOURCE_DIR}/${source} ${object})
    get_filename_component(folder ${object} DIRECTORY)
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${command} -MD -MF ${object}.d
      DEPENDS ${PROJECT_SOURCE_DIR}/${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${source} for DOS"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(script ${PROJECT_SOURCE_DIR}/platform/dos/tavrin.ld)
  tavrin_dos_link_command(command ${script} ${output} ${objects})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dos
    COMMAND ${command}
    DEPENDS ${objects} ${script}
    COMMENT "Linking ${output}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${output})
endfunction()

list(TRANSFORM TAVRIN_CORE_SOURCES REPLACE "^${PROJECT_SOURCE_DIR}/" "" OUTPUT_VARIABLE core_sources)
tavrin_dos_program(tavrin_dos ${CMAKE_BINARY_DIR}/dos/TAVRIN.EXE
  ${core_sources} ${TAVRIN_DOS_PLATFORM_SOURCES})

include(cmake/DosPackage.cmake)
