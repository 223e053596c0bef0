# Zero warnings at -Wall -Wextra -Wpedantic for our own targets.
function(drainfall_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
endfunction()
