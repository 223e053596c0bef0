# Zero warnings at -Wall -Wextra -Wpedantic for our own targets.
function(drainfall_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
  # g++ 12 at -O3 reports -Wrestrict inside std::string's own copy for ordinary string
  # assignments and concatenations (GCC bug 105329, fixed in g++ 13); it says nothing about
  # our code, so it is switched off for that compiler only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
