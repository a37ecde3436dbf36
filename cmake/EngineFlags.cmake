# Flags of everything that goes into the engine image: small, no C++ runtime, no unwinding.
set(LADING_ENGINE_CXX_FLAGS -Os -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-asynchronous-unwind-tables -fno-unwind-tables -ffunction-sections
    -Wall -Wextra -Wno-unused-parameter)
if(LADING_WINDOWS)
  # No stack protector or CRT start-up code: the engine brings its own entry and the few
  # memory/string routines that the compiler and zlib call. Stack probes stay: Windows grows
  # a thread's stack one guard page at a time, and a frame larger than a page must touch
  # each page in order.
  list(APPEND LADING_ENGINE_CXX_FLAGS -fno-stack-protector)
endif()

function(lading_engine_code target)
  target_compile_options(${target} PRIVATE ${LADING_ENGINE_CXX_FLAGS})
  target_include_directories(${target} PUBLIC ${LADING_ROOT}/engine ${LADING_ROOT})
endfunction()

# The linker's own script for Windows programs, with the unwind tables left out. Nothing in a
# freestanding program reads them (no exceptions, no start-up code that registers frames), but
# Debian's mingw zlib and libgcc bring them and the default script keeps every one.
if(LADING_WINDOWS)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=ld OUTPUT_VARIABLE lading_ld
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${lading_ld} --verbose OUTPUT_VARIABLE lading_ld_script)
  string(FIND "${lading_ld_script}" "==================================================" script_start)
  string(FIND "${lading_ld_script}" "==================================================" script_end REVERSE)
  math(EXPR script_start "${script_start} + 50")
  math(EXPR script_length "${script_end} - ${script_start}")
  string(SUBSTRING "${lading_ld_script}" ${script_start} ${script_length} lading_ld_script)
  string(REPLACE "KEEP(*(.eh_frame*))" "*(.eh_frame*)" lading_ld_script_without_unwind "${lading_ld_script}")
  string(REPLACE ".eh_frame BLOCK(__section_alignment__) :" "/DISCARD/ :"
         lading_ld_script_without_unwind "${lading_ld_script_without_unwind}")
  if(lading_ld_script_without_unwind STREQUAL lading_ld_script)
    message(FATAL_ERROR "the linker's script keeps .eh_frame in a form this build does not know")
  endif()
  set(LADING_FREESTANDING_LD_SCRIPT ${CMAKE_BINARY_DIR}/freestanding.ld)
  file(WRITE ${LADING_FREESTANDING_LD_SCRIPT} "${lading_ld_script_without_unwind}")
endif()

# A Win32 GUI program built like the engine: no CRT, custom entry, Windows 95 subsystem version.
function(lading_freestanding_exe target entry)
  target_link_options(${target} PRIVATE -nostdlib -nostartfiles -static
    -Wl,-T,${LADING_FREESTANDING_LD_SCRIPT}
    -Wl,--gc-sections -s -Wl,-e,_${entry}@0
    -Wl,--subsystem,windows:4.0 -Wl,--major-os-version,4 -Wl,--minor-os-version,0
    -Wl,--disable-dynamicbase -Wl,--disable-nxcompat -Wl,--disable-reloc-section)
  target_link_libraries(${target} PRIVATE kernel32 user32 gdi32 advapi32 shell32 ole32
    comctl32 comdlg32 gcc)
endfunction()
