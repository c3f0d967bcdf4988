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
