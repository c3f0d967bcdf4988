# Included by the top CMakeLists.txt in the checking build (make test): every
# fuzz target runs as a test on its seeds (corpus/<target>/), compiled by the
# checking build itself against the program's libraries, sanitizers on, so that
# a reader that crashes on a seed, trips a sanitizer or leaks fails the tests.
# The targets all go into one program, fuzz_replay (replay.cpp), each under a
# name of its own in place of LLVMFuzzerTestOneInput. The search for new inputs
# is `make fuzz`, a clang build of its own (fuzz/CMakeLists.txt).
#
# The targets are compiled a few to a file (KRN_FUZZ_PER_FILE): a target's own
# code is small beside the program's headers it parses, so compiled one to a
# file the 21 cost 150 processor seconds, seven to a file 22. Every
# target keeps its helpers at file scope under names that may repeat another's
# (Save, RoundTrip), so in the combined file each sits in a namespace of its
# own (krn_write_together).
set(fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz)
krn_glob(fuzz_sources ${fuzz_dir} *_fuzz.cpp)
set(KRN_FUZZ_PER_FILE 7)
set(declarations "")
set(entries "")
set(batch_sources "")
set(batch "")
set(batch_text "")
set(in_batch 0)
list(LENGTH fuzz_sources fuzz_count)
set(at 0)
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  list(APPEND batch ${source})
  string(APPEND batch_text "namespace krn_replay_${name}_target {\n"
                           "#define LLVMFuzzerTestOneInput krn_replay_${name}\n"
                           "#include \"${source}\"\n"
                           "#undef LLVMFuzzerTestOneInput\n"
                           "}  // namespace krn_replay_${name}_target\n")
  math(EXPR in_batch "${in_batch} + 1")
  math(EXPR at "${at} + 1")
  if(in_batch EQUAL KRN_FUZZ_PER_FILE OR at EQUAL fuzz_count)
    list(LENGTH batch_sources number)
    set(batch_file ${CMAKE_CURRENT_BINARY_DIR}/replay/targets_${number}.cpp)
    krn_write_together(${batch_file} "${batch}" "${batch_text}")
    list(APPEND batch_sources ${batch_file})
    set(batch "")
    set(batch_text "")
    set(in_batch 0)
  endif()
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

add_executable(fuzz_replay ${fuzz_dir}/replay.cpp ${batch_sources})
target_include_directories(fuzz_replay PRIVATE ${fuzz_dir} ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_BINARY_DIR}/replay)
target_link_libraries(fuzz_replay PRIVATE ${KRN_PROGRAM})
krn_tree_paths(fuzz_replay KRN_SOURCE_ROOT ${PROJECT_SOURCE_DIR})

# The converter of the clang build's sources: its output for each form of
# literal, against the copy checked by hand.
add_executable(cp932_literals ${fuzz_dir}/cp932_literals.cpp)
add_test(NAME fuzz_cp932_literals
         COMMAND sh -c "\"$1\" \"$2\" \"$3\" && cmp \"$3\" \"$4\"" sh $<TARGET_FILE:cp932_literals>
                 ${fuzz_dir}/literals/sample.cpp
                 ${CMAKE_CURRENT_BINARY_DIR}/cp932_literals_sample.cpp
                 ${fuzz_dir}/literals/sample.expected.cpp)
set_tests_properties(fuzz_cp932_literals PROPERTIES LABELS fuzz)
