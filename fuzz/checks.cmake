# Included by the top CMakeLists.txt in the checking build (make test): every
# fuzz target runs as a test on its seeds (corpus/<target>/), compiled by the
# checking build itself against the program's libraries, sanitizers on, so that
# a reader that crashes on a seed, trips a sanitizer or leaks fails the tests.
# The targets all go into one program, fuzz_replay (replay.cpp), each under a
# name of its own in place of LLVMFuzzerTestOneInput. The search for new inputs
# is `make fuzz`, a clang build of its own (fuzz/CMakeLists.txt).
set(fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz)
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${fuzz_dir}/*_fuzz.cpp)
set(declarations "")
set(entries "")
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  set_source_files_properties(${source} PROPERTIES
                              COMPILE_DEFINITIONS "LLVMFuzzerTestOneInput=krn_replay_${name}")
  string(APPEND declarations "extern \"C\" int krn_replay_${name}(const uint8_t*, size_t);\n")
  string(APPEND entries "    {\"${name}\", krn_replay_${name}},\n")
  add_test(NAME fuzz_${name} COMMAND fuzz_replay ${name} ${fuzz_dir}/corpus/${name})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/replay/replay_targets.h CONTENT
"// Written by fuzz/checks.cmake: the fuzz targets linked into fuzz_replay.
#pragma once

#include <cstddef>
#include <cstdint>

${declarations}
struct ReplayTarget {
  const char* name;
  int (*run)(const uint8_t*, size_t);
};

inline constexpr ReplayTarget kReplayTargets[] = {
${entries}};
" @ONLY)

add_executable(fuzz_replay ${fuzz_dir}/replay.cpp ${fuzz_sources})
target_include_directories(fuzz_replay PRIVATE ${fuzz_dir} ${CMAKE_CURRENT_BINARY_DIR}/replay)
target_link_libraries(fuzz_replay PRIVATE ${KRN_PROGRAM})
target_compile_definitions(fuzz_replay PRIVATE KRN_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")

# The converter of the clang build's sources: its output for each form of
# literal, against the copy checked by hand.
add_executable(cp932_literals ${fuzz_dir}/cp932_literals.cpp)
add_test(NAME fuzz_cp932_literals
         COMMAND sh -c "\"$1\" \"$2\" \"$3\" && cmp \"$3\" \"$4\"" sh $<TARGET_FILE:cp932_literals>
                 ${fuzz_dir}/literals/sample.cpp
                 ${CMAKE_CURRENT_BINARY_DIR}/cp932_literals_sample.cpp
                 ${fuzz_dir}/literals/sample.expected.cpp)
set_tests_properties(fuzz_cp932_literals PROPERTIES LABELS fuzz)
