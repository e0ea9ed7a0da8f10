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

# Each step's command without its files, stated once: the functions below
# run them, and the translator's tests, which build programs of their own
# as they run, take them from the file dos_write_steps writes.
set(TAVRIN_DOS_COMPILE ${TAVRIN_DOS_CLANG} ${TAVRIN_DOS_CXX_FLAGS} ${TAVRIN_DOS_INCLUDES})
set(TAVRIN_DOS_PREPROCESS ${TAVRIN_DOS_CLANG} -E -P -x assembler-with-cpp -nostdinc
    -I${PROJECT_SOURCE_DIR})
set(TAVRIN_DOS_TRANSLATE ${TAVRIN_DOS_PYTHON} ${TAVRIN_TRANSLATOR})
set(TAVRIN_DOS_ASSEMBLE ${TAVRIN_GNU_AS} --32)
set(TAVRIN_DOS_LINK ${TAVRIN_GNU_LD} -m elf_i386 --no-warn-rwx-segments --gc-sections
    -T ${dos_linker_script})
set(TAVRIN_DOS_BINARY ${TAVRIN_OBJCOPY} -O binary)
set(dos_steps COMPILE PREPROCESS TRANSLATE ASSEMBLE LINK BINARY)

# dos_write_steps(path): the steps' commands as a JSON object, each an
# array of words under its name in lower case ("compile": [...]), and the
# path of the runtime, which every program links last ("runtime"). The file
# is written only when it changes.
function(dos_write_steps path)
  set(json "{}")
  foreach(step ${dos_steps})
    set(words "")
    foreach(word ${TAVRIN_DOS_${step}})
      dos_json_string("${word}" word)
      list(APPEND words "${word}")
    endforeach()
    list(JOIN words ", " words)
    string(TOLOWER ${step} name)
    string(JSON json SET "${json}" ${name} "[${words}]")
  endforeach()
  dos_json_string(${PROJECT_SOURCE_DIR}/${dos_runtime} runtime)
  string(JSON json SET "${json}" runtime "${runtime}")
  file(CONFIGURE OUTPUT ${path} CONTENT "${json}\n" @ONLY)
endfunction()

function(dos_json_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The steps, each a custom command from one file to the next.

# dos_depfile_step(source output comment tool...): the tool with its options,
# then the source, writing output and a depfile (-MD) that names the output,
# which make then rebuilds when a header changes.
function(dos_depfile_step source output comment)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${ARGN} ${source} -o ${output} -MD -MF ${output}.d -MT ${output}
    DEPENDS ${source}
    DEPFILE ${output}.d
    COMMENT "${comment}" VERBATIM)
endfunction()

# C++ to LLVM bitcode, for the program's one code generation.
function(dos_compile_bitcode source bitcode)
  dos_depfile_step(${source} ${bitcode} "Compiling ${source} for the MSP430"
                   ${TAVRIN_DOS_COMPILE} -emit-llvm -c)
endfunction()

# The program's bitcode to one MSP430 assembly file (DosWholeProgram.cmake),
# what its assembly objects call kept.
function(dos_whole_program bitcode objects assembly)
  list(JOIN bitcode "|" bitcode_joined)
  list(JOIN objects "|" objects_joined)
  list(JOIN TAVRIN_DOS_CODEGEN_FLAGS "|" codegen_joined)
  add_custom_command(
    OUTPUT ${assembly}
    COMMAND ${CMAKE_COMMAND} -DLLVM_LINK=${TAVRIN_DOS_LLVM_LINK} -DOPT=${TAVRIN_DOS_OPT}
            -DCLANG=${TAVRIN_DOS_CLANG} -DNM=${TAVRIN_NM} -DCODEGEN_FLAGS=${codegen_joined}
            -DBITCODE=${bitcode_joined} -DOBJECTS=${objects_joined} -DOUTPUT=${assembly}
            -P ${PROJECT_SOURCE_DIR}/cmake/DosWholeProgram.cmake
    DEPENDS ${bitcode} ${objects} ${PROJECT_SOURCE_DIR}/cmake/DosWholeProgram.cmake
    COMMENT "Generating ${assembly}: the program's C++ as one" VERBATIM)
endfunction()

# dos_compile(source assembly [LEVEL level]): C++ to MSP430 assembly, one
# file on its own; LEVEL Os compiles it at -Os instead of the programs'
# -Oz, the option last on the command line being the one clang takes.
function(dos_compile source assembly)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LEVEL" "")
  set(level "")
  if(arg_LEVEL)
    set(level -${arg_LEVEL})
  endif()
  dos_depfile_step(${source} ${assembly} "Compiling ${source} for the MSP430"
                   ${TAVRIN_DOS_COMPILE} ${level} -S)
endfunction()

# MSP430 assembly to 8086 assembly, and the list of the instruction forms it
# used (assembly.forms), which the translator's tests read.
function(dos_translate msp430_assembly assembly)
  add_custom_command(
    OUTPUT ${assembly} ${assembly}.forms
    COMMAND ${TAVRIN_DOS_TRANSLATE} ${msp430_assembly} -o ${assembly} --forms ${assembly}.forms
    DEPENDS ${msp430_assembly} ${dos_translator_files}
    COMMENT "Translating ${msp430_assembly} to the 8086" VERBATIM)
endfunction()

# Hand-written assembly through the preprocessor, for the numbers it shares
# with the C++ (dos_numbers.h) and the macros of program.inc.
function(dos_preprocess source assembly)
  dos_depfile_step(${source} ${assembly} "Preprocessing ${source}" ${TAVRIN_DOS_PREPROCESS})
endfunction()

# GNU as, which refuses whatever the 8086 lacks.
function(dos_assemble assembly object)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${TAVRIN_DOS_ASSEMBLE} -o ${object} ${assembly}
    DEPENDS ${assembly} VERBATIM)
endfunction()

# dos_separate_object(source base [LEVEL level]): one C++ file on its own
# to the 8086 object base.o, by way of base.msp430.s and base.8086.s.
function(dos_separate_object source base)
  dos_compile(${source} ${base}.msp430.s ${ARGN})
  dos_translate(${base}.msp430.s ${base}.8086.s)
  dos_assemble(${base}.8086.s ${base}.o)
endfunction()

# tavrin_dos_program(target output [SEPARATELY] [STACK_SIZE bytes]
# sources...): a target that makes the DOS program output of sources,
# relative to the top of the tree, with a stack of its own size or
# TAVRIN.EXE's. Its objects lie in dos_objects/<target>/: each assembly
# source preprocessed and assembled; the C++ compiled to bitcode and
# generated as one (program.*), translated and assembled; or, SEPARATELY,
# each C++ source on its own, as the translator's table is, whose functions
# must stay the calls across files that it tests. The objects, in the order
# of their sources, the C++ after the assembly and the runtime last, are
# linked by platform/dos/tavrin.ld, once, into an ELF file (output.elf, with
# its map output.map), whose loadable bytes are the program: what the tests
# check of the ELF is what ships.
function(tavrin_dos_program target output)
  cmake_parse_arguments(PARSE_ARGV 2 arg "SEPARATELY" "STACK_SIZE" "")
  set(objects_dir ${CMAKE_BINARY_DIR}/dos_objects/${target})
  set(objects "")
  set(compiled "")
  set(bitcode "")
  foreach(source ${arg_UNPARSED_ARGUMENTS} ${dos_runtime})
    set(base ${objects_dir}/${source})
    if(source MATCHES "\\.S$")
      dos_preprocess(${PROJECT_SOURCE_DIR}/${source} ${base}.s)
      dos_assemble(${base}.s ${base}.o)
      list(APPEND objects ${base}.o)
    elseif(arg_SEPARATELY)
      dos_separate_object(${PROJECT_SOURCE_DIR}/${source} ${base})
      list(APPEND compiled ${base}.o)
    else()
      dos_compile_bitcode(${PROJECT_SOURCE_DIR}/${source} ${base}.bc)
      list(APPEND bitcode ${base}.bc)
    endif()
  endforeach()
  if(bitcode)
    set(program ${objects_dir}/program)
    dos_whole_program("${bitcode}" "${objects}" ${program}.msp430.s)
    dos_translate(${program}.msp430.s ${program}.8086.s)
    dos_assemble(${program}.8086.s ${program}.o)
    list(APPEND compiled ${program}.o)
  endif()
  # The runtime, the last assembly source, goes last.
  list(POP_BACK objects runtime)
  list(APPEND objects ${compiled} ${runtime})

  set(stack "")
  if(arg_STACK_SIZE)
    set(stack --defsym=STACK_SIZE=${arg_STACK_SIZE})
  endif()
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output} ${output}.elf ${output}.map
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${TAVRIN_DOS_LINK} ${stack} -Map ${output}.map -o ${output}.elf ${objects}
    COMMAND ${TAVRIN_DOS_BINARY} ${output}.elf ${output}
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
