# Builds dos86/TAVRIN.EXE for the 8086, beside dos/TAVRIN.EXE: the same core
# compiled by clang for the MSP430, a 16-bit machine, translated into 8086
# assembly by tools/msp430_to_8086, and linked with the DOS layer of
# platform/dos86 by GNU ld. Left out, with a warning, where clang has no
# msp430 target or Python or binutils are missing.

find_package(Python3 COMPONENTS Interpreter)
find_program(TAVRIN_MSP430_CLANG NAMES clang++ clang++-14)
find_program(TAVRIN_GNU_AS as)
find_program(TAVRIN_GNU_LD ld)
set(TAVRIN_DOS86_BUILT OFF)
if(TAVRIN_MSP430_CLANG)
  execute_process(COMMAND ${TAVRIN_MSP430_CLANG} --print-targets OUTPUT_VARIABLE dos86_targets
                  ERROR_QUIET)
  execute_process(COMMAND ${TAVRIN_MSP430_CLANG} -print-resource-dir
                  OUTPUT_VARIABLE dos86_resource OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT dos86_targets MATCHES "msp430" OR NOT Python3_FOUND OR NOT TAVRIN_GNU_AS
   OR NOT TAVRIN_GNU_LD)
  message(WARNING "dos86/TAVRIN.EXE is left out: it needs clang with the msp430 target, "
                  "Python 3 and binutils")
  return()
endif()
set(TAVRIN_DOS86_BUILT ON)

set(dos86_translator_dir ${PROJECT_SOURCE_DIR}/tools/msp430_to_8086)
set(dos86_translator ${dos86_translator_dir}/msp430_to_8086.py)
# libstdc++'s headers for <string_view>, <array> and <cstdint>; clang's own
# ahead of glibc's, or std::int32_t comes out 16 bits wide.
set(dos86_includes -I${dos86_translator_dir} -I${PROJECT_SOURCE_DIR})
foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  if(dir MATCHES "c\\+\\+")
    list(APPEND dos86_includes -isystem ${dir})
  endif()
endforeach()
list(APPEND dos86_includes -isystem ${dos86_resource}/include)
foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  if(dir MATCHES "^/usr/include")
    list(APPEND dos86_includes -isystem ${dir})
  endif()
endforeach()
set(dos86_flags --target=msp430 -std=c++20 -ffreestanding -fno-exceptions -fno-rtti -nostdinc++
    -Oz -ffunction-sections -fdata-sections ${TAVRIN_WARNINGS})

set(TAVRIN_DOS86_PLATFORM_SOURCES
  platform/dos86/start.S
  platform/dos86/dos.S
  platform/dos86/console.S
  platform/dos86/files.S
  platform/dos86/memory.S
  platform/dos86/clock.S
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
      DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${PROJECT_SOURCE_DIR}/platform/dos/dos_numbers.h
      COMMENT "Assembling ${source} for the 8086" VERBATIM)
  else()
    add_custom_command(
      OUTPUT ${base}.o
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${TAVRIN_MSP430_CLANG} ${dos86_flags} ${dos86_includes} -S
              ${PROJECT_SOURCE_DIR}/${source} -o ${base}.msp430.s -MD -MF ${base}.d
      COMMAND ${Python3_EXECUTABLE} ${dos86_translator} ${base}.msp430.s -o ${base}.8086.s
      COMMAND ${TAVRIN_GNU_AS} --32 -o ${base}.o ${base}.8086.s
      DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${dos86_translator} ${dos86_translator_dir}/cwchar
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
