# cmake -P: writes OUT, a header naming the web build by a digest of what goes into its
# program (every engine and game source and header, the flags and the libraries' key). A wasm
# module carries no linker build id, and recordings must stay tied to the build that made them.
#   -DROOT=source dir -DOUT=header -DEXTRA=flags and keys
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/game/*.cpp
     ${ROOT}/game/*.h ${ROOT}/web/include/*)
list(SORT files)
set(all "${EXTRA}\n")
foreach(f IN LISTS files)
  file(SHA256 ${ROOT}/${f} h)
  string(APPEND all "${f} ${h}\n")
endforeach()
string(SHA1 id "${all}")
set(text "// Written by web/BuildStamp.cmake.\n#pragma once\nconstexpr const char* kBuildStamp = \"web-${id}\";\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
