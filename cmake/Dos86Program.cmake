# Builds dos86/TAVRIN.EXE for the 8086, beside dos/TAVRIN.EXE: the same core
# compiled by clang for the MSP430, a 16-bit machine, translated into 8086
# assembly by tools/msp430_to_8086, and linked with the DOS layer of
# platform/dos86 by GNU ld. Left out, with a warning, where clang has no
# msp430 target or Python or binutils are missing.

include(${PROJECT_SOURCE_DIR}/cmake/Msp430Route.cmake)
set(TAVRIN_DOS86_BUILT ${TAVRIN_MSP430_ROUTE})
if(NOT TAVRIN_MSP430_ROUTE)
  message(WARNING "dos86/TAVRIN.EXE is left out: it needs clang with the msp430 target, "
                  "Python 3 and binutils")
  return()
endif()
set(TAVRIN_DOS86_FLAGS ${TAVRIN_MSP430_FLAGS} -Oz -ffunction-sections -fdata-sections
    ${TAVRIN_WARNINGS})

set(TAVRIN_DOS86_PLATFORM_SOURCES
  platform/dos86/start.S
  platform/dos86/dos.S
  platform/dos86/console.S
  platform/dos86/files.S
  platform/dos86/memory.S
  platform/dos86/clock.S
  platform/dos86/date.S
  platform/dos86/process.S
  platform/dos86/exec.S
  platform/dos86/clock.cpp
  platform/dos86/command.cpp
  platform/dos86/console.cpp
  platform/dos86/date.cpp
  platform/dos86/dos_call.cpp
  platform/dos86/files.cpp
  platform/dos86/main.cpp
  platform/dos86/memory.cpp
  platform/dos86/process.cpp
  platform/dos86/settings_layout.cpp)

# tavrin_dos86_program(target output linker_script sources...): a target
# that compiles each source into an object of this program's own, C++
# through the MSP430 and the translator, assembly through the preprocessor
# and GNU as, and links them in that order to output, beside which lie the
# same link as an ELF file (output.elf) and its map. Sources are relative to
# the top of the tree.
function(tavrin_dos86_program target output linker_script)
  set(objects_dir ${CMAKE_BINARY_DIR}/dos_objects/${target})
  set(objects "")
  foreach(source ${ARGN})
    set(base ${objects_dir}/${source})
    get_filename_component(folder ${base} DIRECTORY)
    if(source MATCHES "\\.S$")
      # The assembly files share dos_numbers.h with the C++: through the
      # preprocessor, then GNU as, which refuses whatever the 8086 lacks.
      add_custom_command(
        OUTPUT ${base}.o
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${TAVRIN_MSP430_CLANG} -E -P -x assembler-with-cpp -I${PROJECT_SOURCE_DIR}
                ${PROJECT_SOURCE_DIR}/${source} -o ${base}.s
        COMMAND ${TAVRIN_GNU_AS} --32 -o ${base}.o ${base}.s
        DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${PROJECT_SOURCE_DIR}/platform/dos86/dos_numbers.h
        COMMENT "Assembling ${source} for the 8086" VERBATIM)
    else()
      add_custom_command(
        OUTPUT ${base}.o
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${TAVRIN_MSP430_CLANG} ${TAVRIN_DOS86_FLAGS} ${TAVRIN_MSP430_INCLUDES} -S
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
  set(link ${TAVRIN_GNU_LD} -m elf_i386 --no-warn-rwx-segments --gc-sections -T ${linker_script})
  add_custom_command(
    OUTPUT ${output} ${output}.elf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${link} -Map ${output}.map -o ${output} ${objects}
    COMMAND ${link} --oformat elf32-i386 -o ${output}.elf ${objects}
    DEPENDS ${objects} ${linker_script}
    COMMENT "Linking ${output}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

list(TRANSFORM TAVRIN_CORE_SOURCES REPLACE "^${PROJECT_SOURCE_DIR}/" "" OUTPUT_VARIABLE
     dos86_core_sources)
# TAVRIN.EXE, and the same link as an ELF file for the disassembly test.
tavrin_dos86_program(tavrin_dos86 ${CMAKE_BINARY_DIR}/dos86/TAVRIN.EXE
  ${PROJECT_SOURCE_DIR}/platform/dos86/tavrin.ld
  ${dos86_core_sources} ${TAVRIN_DOS86_PLATFORM_SOURCES} tools/msp430_to_8086/runtime.S)
