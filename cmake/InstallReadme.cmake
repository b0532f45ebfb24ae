# Run by `cmake --install` and by CPack: installs the README beside the
# documents it links to. In the source tree they are under docs/; installed,
# they lie beside it, so its links to them are rewritten to match, and a link
# to a document that is not installed keeps only its text.
cmake_policy(SET CMP0011 NEW)
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
function(full_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
full_path(installed "${BRINEKEG_DOC_DIR}")

file(READ "${BRINEKEG_README_SOURCE}" text)
# Names only: a list element holding a bracket would not split.
string(REGEX MATCHALL "\\(docs/[A-Za-z0-9_-]+\\.md\\)" links "${text}")
list(REMOVE_DUPLICATES links)
foreach(link IN LISTS links)
  string(REGEX REPLACE "^\\(docs/(.*)\\)$" "\\1" name "${link}")
  if(name IN_LIST BRINEKEG_INSTALLED_DOCS)
    string(REPLACE "](docs/${name})" "](${name})" text "${text}")
  else()
    # [text](docs/x.md) becomes text.
    string(REGEX REPLACE "\\[([-A-Za-z0-9_./ ]*)\\]\\(docs/${name}\\)" "\\1" text "${text}")
  endif()
endforeach()

set(destination "$ENV{DESTDIR}${installed}")
message(STATUS "Installing: ${destination}/README.md")
file(MAKE_DIRECTORY "${destination}")
file(WRITE "${destination}/README.md" "${text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}/README.md")
