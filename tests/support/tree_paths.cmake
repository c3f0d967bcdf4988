# krn_tree_paths(TARGET NAME PATH [NAME PATH ...]) compiles each PATH (of the
# tree or of the build; a generator expression such as $<TARGET_FILE:krn>
# serves) into TARGET as the macro NAME: a UTF-8 literal, u8"PATH", which holds
# the file system's bytes. A plain literal would be compiled to CP932, the
# program's character set (-fexec-charset): in a folder with Japanese letters
# that names no file, and a letter CP932 lacks ("é") stops the compile. The
# code reads it with U8() (tests/support/u8.h), outside GoogleTest's
# assertions: they expand a macro in their arguments before they write them as
# a plain literal. A path holding ";" or a double quote is not supported.
function(krn_tree_paths target)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name path)
    target_compile_definitions(${target} PRIVATE "${name}=u8\"${path}\"")
  endwhile()
endfunction()

# krn_glob(VARIABLE FOLDER PATTERN... [RECURSE] [RELATIVE]) sets VARIABLE to
# what FOLDER holds (with RECURSE: its whole tree) whose name matches a PATTERN
# ("*.cpp"): full paths, or with RELATIVE paths from FOLDER. Each configure
# and build looks again (CONFIGURE_DEPENDS), so a file added is built. FOLDER
# is taken as it is written: file(GLOB) reads the whole path as a pattern, so
# a checkout at "…/[old] krn" would be searched as "…/o krn" and the like, and
# its "[", "*" and "?" are written as brackets that match only themselves. A
# "[" or "]" without its partner breaks CMake's lists, so brackets in the path
# are supported in pairs only.
function(krn_glob variable folder)
  cmake_parse_arguments(PARSE_ARGV 2 glob "RECURSE;RELATIVE" "" "")
  string(REGEX REPLACE "([[*?])" "[\\1]" literal "${folder}")
  set(patterns "")
  foreach(pattern ${glob_UNPARSED_ARGUMENTS})
    list(APPEND patterns "${literal}/${pattern}")
  endforeach()
  set(how GLOB)
  if(glob_RECURSE)
    set(how GLOB_RECURSE)
  endif()
  set(relative "")
  if(glob_RELATIVE)
    set(relative RELATIVE "${folder}")
  endif()
  file(${how} found CONFIGURE_DEPENDS ${relative} ${patterns})
  set(${variable} "${found}" PARENT_SCOPE)
endfunction()
