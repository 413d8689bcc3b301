# Warnings are errors in our own code; third-party headers come in as SYSTEM.
function(panfeast_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-unused-parameter -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's optimiser reports overlaps inside libstdc++'s own string code
    # at -O2 and above (a known false positive), not in ours.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
