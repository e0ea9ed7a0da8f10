# How every DOS program is made, TAVRIN.EXE, the test helpers and the
# translator's table alike: tavrin_dos_program, by the route of
# cmake/DosCompiler.cmake with its flags; our own start-up code, linker
# script and MZ header, no library of any DOS compiler. Custom commands do
# each step, so that none of the host's flags reach it. Then dos/TAVRIN.EXE
# itself: the core and the DOS layer of platform/dos, 8086 code throughout.

file(GLOB_RECURSE dos_translator_files CONFIGURE_DEPENDS ${TAVRIN_TRANSLATOR_DIR}/*.py)
# The helpers that the translated code calls, and the memory words of the
# MSP430's registers that the 8086 lacks: in every program, whose link keeps
# only what it uses.
set(dos_runtime tools/msp430_to_8086/runtime.S)
set(dos_linker_script ${PROJECT_SOURCE_DIR}/platform/dos/tavrin.ld)

# The steps, each a custom command from one file to the next. Each depfile
# names the step's output, which make then rebuilds when a header changes.

# C++ to MSP430 assembly.
function(dos_compile source assembly)
  get_filename_component(folder ${assembly} DIRECTORY)
  add_custom_command(
    OUTPUT ${assembly}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${TAVRIN_DOS_CLANG} ${TAVRIN_DOS_CXX_FLAGS} ${TAVRIN_DOS_INCLUDES} -S ${source}
            -o ${assembly} -MD -MF ${assembly}.d -MT ${assembly}
    DEPENDS ${source}
    DEPFILE ${assembly}.d
    COMMENT "Compiling ${source} for the MSP430" VERBATIM)
endfunction()

# MSP430 assembly to 8086 assembly, and the list of the instruction forms it
# used (assembly.forms), which the translator's tests read.
function(dos_translate msp430_assembly assembly)
  add_custom_command(
    OUTPUT ${assembly} ${assembly}.forms
    COMMAND ${Python3_EXECUTABLE} ${TAVRIN_TRANSLATOR} ${msp430_assembly} -o ${assembly}
            --forms ${assembly}.forms
    DEPENDS ${msp430_assembly} ${dos_translator_files}
    COMMENT "Translating ${msp430_assembly} to the 8086" VERBATIM)
endfunction()

# Hand-written assembly through the preprocessor, for the numbers it shares
# with the C++ (dos_numbers.h) and the macros of program.inc.
function(dos_preprocess source assembly)
  get_filename_component(folder ${assembly} DIRECTORY)
  add_custom_command(
    OUTPUT ${assembly}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${TAVRIN_DOS_CLANG} -E -P -x assembler-with-cpp -nostdinc -I${PROJECT_SOURCE_DIR}
            ${source} -o ${assembly} -MD -MF ${assembly}.d -MT ${assembly}
    DEPENDS ${source}
    DEPFILE ${assembly}.d
    COMMENT "Preprocessing ${source}" VERBATIM)
endfunction()

# GNU as, which refuses whatever the 8086 lacks.
function(dos_assemble assembly object)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${TAVRIN_GNU_AS} --32 -o ${object} ${assembly}
    DEPENDS ${assembly} VERBATIM)
endfunction()

# tavrin_dos_program(target output [STACK_SIZE bytes] sources...): a target
# that makes the DOS program output of sources, relative to the top of the
# tree, with a stack of its own size or TAVRIN.EXE's. Each
# source becomes an object of this program's own, in
# dos_objects/<target>/<source>.*: C++ compiled, translated and assembled,
# assembly preprocessed and assembled. The objects, and the runtime last,
# are linked in that order by platform/dos/tavrin.ld, once, into an ELF file
# (output.elf, with its map output.map), whose loadable bytes are the
# program: what the tests check of the ELF is what ships.
function(tavrin_dos_program target output)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "STACK_SIZE" "")
  set(objects_dir ${CMAKE_BINARY_DIR}/dos_objects/${target})
  set(objects "")
  foreach(source ${arg_UNPARSED_ARGUMENTS} ${dos_runtime})
    set(base ${objects_dir}/${source})
    if(source MATCHES "\\.S$")
      dos_preprocess(${PROJECT_SOURCE_DIR}/${source} ${base}.s)
      dos_assemble(${base}.s ${base}.o)
    else()
      dos_compile(${PROJECT_SOURCE_DIR}/${source} ${base}.msp430.s)
      dos_translate(${base}.msp430.s ${base}.8086.s)
      dos_assemble(${base}.8086.s ${base}.o)
    endif()
    list(APPEND objects ${base}.o)
  endforeach()

  set(stack "")
  if(arg_STACK_SIZE)
    set(stack --defsym=STACK_SIZE=${arg_STACK_SIZE})
  endif()
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output} ${output}.elf ${output}.map
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${TAVRIN_GNU_LD} -m elf_i386 --no-warn-rwx-segments --gc-sections
            -T ${dos_linker_script} ${stack} -Map ${output}.map -o ${output}.elf ${objects}
    COMMAND ${TAVRIN_OBJCOPY} -O binary ${output}.elf ${output}
    DEPENDS ${objects} ${dos_linker_script}
    COMMENT "Linking ${output}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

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
list(TRANSFORM TAVRIN_CORE_SOURCES REPLACE "^${PROJECT_SOURCE_DIR}/" "" OUTPUT_VARIABLE
     core_sources)
tavrin_dos_program(tavrin_dos ${CMAKE_BINARY_DIR}/dos/TAVRIN.EXE ${core_sources}
                   ${TAVRIN_DOS_PLATFORM_SOURCES})

include(cmake/DosPackage.cmake)
