# Flags of everything that goes into the engine image: small, no C++ runtime, no unwinding.
set(LADING_ENGINE_CXX_FLAGS -Os -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-asynchronous-unwind-tables -fno-unwind-tables -ffunction-sections -fdata-sections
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

# A Win32 GUI program built like the engine: no CRT, custom entry, Windows 95 subsystem version.
function(lading_freestanding_exe target entry)
  target_link_options(${target} PRIVATE -nostdlib -nostartfiles -static
    -Wl,--gc-sections -s -Wl,-e,_${entry}@0
    -Wl,--subsystem,windows:4.0 -Wl,--major-os-version,4 -Wl,--minor-os-version,0
    -Wl,--disable-dynamicbase -Wl,--disable-nxcompat -Wl,--disable-reloc-section)
  target_link_libraries(${target} PRIVATE kernel32 user32 gdi32 advapi32 shell32 ole32
    comctl32 comdlg32 gcc)
endfunction()
