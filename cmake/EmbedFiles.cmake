# embed_files(<target> <symbol-prefix> <file>...)
# Turns each file into a C++ byte array `<prefix>_<stem>` with its size
# `<prefix>_<stem>_size`, compiled into <target>, so the program never loads
# its art from the current directory.
function(embed_files target prefix)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  file(MAKE_DIRECTORY ${out_dir})
  foreach(file IN LISTS ARGN)
    get_filename_component(stem ${file} NAME_WE)
    string(MAKE_C_IDENTIFIER "${prefix}_${stem}" symbol)
    set(out ${out_dir}/${symbol}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYMBOL=${symbol}
              -P ${PROJECT_SOURCE_DIR}/cmake/EmbedOne.cmake
      DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedOne.cmake
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()
