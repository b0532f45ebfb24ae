# brinekeg_sanitizer_suppressions(<target>): in a sanitizer build, the
# suppressions every test executable carries (tests/support/*san_suppressions.cpp)
# are compiled into another executable too: the program, and the bare Qt
# window the start-up benchmark holds it against, which the tests start as
# processes of their own. Nothing is added without sanitizers.
function(brinekeg_sanitizer_suppressions target)
  if(BRINEKEG_SANITIZE)
    target_sources(${target} PRIVATE
      ${PROJECT_SOURCE_DIR}/tests/support/lsan_suppressions.cpp
      ${PROJECT_SOURCE_DIR}/tests/support/tsan_suppressions.cpp)
  endif()
endfunction()
