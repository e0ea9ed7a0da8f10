# The route to the 8086: clang compiles C++ for the MSP430, a 16-bit
# machine, and tools/msp430_to_8086 translates its assembly into 8086
# assembly for GNU as. Sets TAVRIN_MSP430_ROUTE where clang has the msp430
# target and Python 3 and binutils are there, with the translator, the
# flags and the include order every such compile takes.

find_package(Python3 COMPONENTS Interpreter)
find_program(TAVRIN_MSP430_CLANG NAMES clang++ clang++-14)
find_program(TAVRIN_GNU_AS as)
find_program(TAVRIN_GNU_LD ld)
set(TAVRIN_MSP430_ROUTE OFF)
if(TAVRIN_MSP430_CLANG)
  execute_process(COMMAND ${TAVRIN_MSP430_CLANG} --print-targets OUTPUT_VARIABLE msp430_targets
                  ERROR_QUIET)
  execute_process(COMMAND ${TAVRIN_MSP430_CLANG} -print-resource-dir
                  OUTPUT_VARIABLE msp430_resource OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT msp430_targets MATCHES "msp430" OR NOT Python3_FOUND OR NOT TAVRIN_GNU_AS
   OR NOT TAVRIN_GNU_LD)
  return()
endif()
set(TAVRIN_MSP430_ROUTE ON)

set(TAVRIN_TRANSLATOR_DIR ${PROJECT_SOURCE_DIR}/tools/msp430_to_8086)
set(TAVRIN_TRANSLATOR ${TAVRIN_TRANSLATOR_DIR}/msp430_to_8086.py)
# libstdc++'s headers for <string_view>, <array> and <cstdint>; clang's own
# ahead of glibc's, or std::int32_t comes out 16 bits wide.
set(TAVRIN_MSP430_INCLUDES -I${TAVRIN_TRANSLATOR_DIR} -I${PROJECT_SOURCE_DIR})
foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  if(dir MATCHES "c\\+\\+")
    list(APPEND TAVRIN_MSP430_INCLUDES -isystem ${dir})
  endif()
endforeach()
list(APPEND TAVRIN_MSP430_INCLUDES -isystem ${msp430_resource}/include)
foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  if(dir MATCHES "^/usr/include")
    list(APPEND TAVRIN_MSP430_INCLUDES -isystem ${dir})
  endif()
endforeach()
set(TAVRIN_MSP430_FLAGS --target=msp430 -std=c++20 -ffreestanding -fno-exceptions -fno-rtti
    -nostdinc++)
