# Builds dos/TAVRIN.EXE: the core and the DOS layer of platform/dos, 8086
# code throughout, by the route of cmake/DosCompiler.cmake; our own
# start-up code, linker script and MZ header, no library of any DOS
# compiler. It is compiled and linked by custom commands, so that none of
# the host's flags reach it.

set(TAVRIN_DOS_PLATFORM_SOURCES
  platform/dos/start.S
  platform/dos/dos.S
  platform/dos/console.S
  platform/dos/files.S
  platform/dos/memory.S
  platform/dos/clock.S
  platform/dos/date.S
  platform/dos/process.S
  platform/dos/exec.S
  platform/dos/clock.cpp
  platform/dos/command.cpp
  platform/dos/console.cpp
  platform/dos/date.cpp
  platform/dos/dos_call.cpp
  platform/dos/files.cpp
  platform/dos/main.cpp
  platform/dos/memory.cpp
  platform/dos/process.cpp
  platform/dos/settings_layout.cpp)

# tavrin_dos_program(target output sources...): a target that compiles each
# source into an object of this program's own, C++ through the MSP430 and
# the translator, assembly through the preprocessor and GNU as, and links
# them in that order by platform/dos/tavrin.ld, once, into an ELF file
# (output.elf, with its map output.map). The program output is that file's
# loadable bytes, so what the tests check of the ELF is what ships. Sources
# are relative to the top of the tree.
function(tavrin_dos_program target output)
  set(linker_script ${PROJECT_SOURCE_DIR}/platform/dos/tavrin.ld)
  set(objects_dir ${CMAKE_BINARY_DIR}/dos_objects/${target})
  set(objects "")
  foreach(source ${ARGN})
    set(base ${objects_dir}/${source})
    get_filename_component(folder ${base} DIRECTORY)
    if(source MATCHES "\\.S$")
      # The assembly files share dos_numbers.h with the C++ and program.inc
      # with the helpers: through the preprocessor, then GNU as, which
      # refuses whatever the 8086 lacks.
      add_custom_command(
        OUTPUT ${base}.o
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${TAVRIN_DOS_CLANG} -E -P -x assembler-with-cpp -I${PROJECT_SOURCE_DIR}
                ${PROJECT_SOURCE_DIR}/${source} -o ${base}.s
        COMMAND ${TAVRIN_GNU_AS} --32 -o ${base}.o ${base}.s
        DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${PROJECT_SOURCE_DIR}/platform/dos/dos_numbers.h
                ${PROJECT_SOURCE_DIR}/platform/dos/program.inc
        COMMENT "Assembling ${source} for the 8086" VERBATIM)
    else()
      add_custom_command(
        OUTPUT ${base}.o
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${TAVRIN_DOS_CLANG} ${TAVRIN_DOS_CXX_FLAGS} ${TAVRIN_DOS_INCLUDES} -S
                ${PROJECT_SOURCE_DIR}/${source} -o ${base}.msp430.s -MD -MF ${base}.d
        COMMAND ${Python3_EXECUTABLE} ${TAVRIN_TRANSLATOR} ${base}.msp430.s -o ${base}.8086.s
        COMMAND ${TAVRIN_GNU_AS} --32 -o ${base}.o ${base}.8086.s
        DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${TAVRIN_TRANSLATOR} ${TAVRIN_TRANSLATOR_DIR}/cwchar
        DEPFILE ${base}.d
        COMMENT "Translating ${source} to the 8086" VERBATIM)
    endif()
    list(APPEND objects ${base}.o)
  endforeach()
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output} ${output}.elf ${output}.map
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${TAVRIN_GNU_LD} -m elf_i386 --no-warn-rwx-segments --gc-sections -T ${linker_script}
            -Map ${output}.map -o ${output}.elf ${objects}
    COMMAND ${TAVRIN_OBJCOPY} -O binary ${output}.elf ${output}
    DEPENDS ${objects} ${linker_script}
    COMMENT "Linking ${output}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

list(TRANSFORM TAVRIN_CORE_SOURCES REPLACE "^${PROJECT_SOURCE_DIR}/" "" OUTPUT_VARIABLE
     core_sources)
# TAVRIN.EXE, and the same link as an ELF file for the disassembly test.
tavrin_dos_program(tavrin_dos ${CMAKE_BINARY_DIR}/dos/TAVRIN.EXE
  ${core_sources} ${TAVRIN_DOS_PLATFORM_SOURCES} tools/msp430_to_8086/runtime.S)

include(cmake/DosPackage.cmake)
