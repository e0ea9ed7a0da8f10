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
set(dos86_flags ${TAVRIN_MSP430_FLAGS} -Oz -ffunction-sections -fdata-sections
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

set(dos86_objects_dir ${CMAKE_BINARY_DIR}/dos_objects/tavrin_dos86)
list(TRANSFORM TAVRIN_CORE_SOURCES REPLACE "^${PROJECT_SOURCE_DIR}/" "" OUTPUT_VARIABLE
     dos86_core_sources)
set(dos86_objects "")
foreach(source ${dos86_core_sources} ${TAVRIN_DOS86_PLATFORM_SOURCES}
        tools/msp430_to_8086/runtime.S)
  set(base ${dos86_objects_dir}/${source})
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
      COMMAND ${TAVRIN_MSP430_CLANG} ${dos86_flags} ${TAVRIN_MSP430_INCLUDES} -S
              ${PROJECT_SOURCE_DIR}/${source} -o ${base}.msp430.s -MD -MF ${base}.d
      COMMAND ${Python3_EXECUTABLE} ${TAVRIN_TRANSLATOR} ${base}.msp430.s -o ${base}.8086.s
      COMMAND ${TAVRIN_GNU_AS} --32 -o ${base}.o ${base}.8086.s
      DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${TAVRIN_TRANSLATOR} ${TAVRIN_TRANSLATOR_DIR}/cwchar
      DEPFILE ${base}.d
      COMMENT "Translating ${source} to the 8086" VERBATIM)
  endif()
  list(APPEND dos86_objects ${base}.o)
endforeach()

# TAVRIN.EXE, and the same link as an ELF file for the disassembly test.
set(dos86_script ${PROJECT_SOURCE_DIR}/platform/dos86/tavrin.ld)
set(dos86_output ${CMAKE_BINARY_DIR}/dos86/TAVRIN.EXE)
set(dos86_link ${TAVRIN_GNU_LD} -m elf_i386 --no-warn-rwx-segments --gc-sections -T ${dos86_script})
add_custom_command(
  OUTPUT ${dos86_output} ${dos86_output}.elf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dos86
  COMMAND ${dos86_link} -Map ${dos86_output}.map -o ${dos86_output} ${dos86_objects}
  COMMAND ${dos86_link} --oformat elf32-i386 -o ${dos86_output}.elf ${dos86_objects}
  DEPENDS ${dos86_objects} ${dos86_script}
  COMMENT "Linking ${dos86_output}" VERBATIM)
add_custom_target(tavrin_dos86 ALL DEPENDS ${dos86_output})
