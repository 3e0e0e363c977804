# Warnings are errors for our own code. The fuzzing build uses another
# compiler, whose extra warnings are reported without stopping it.
function(client_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  if(CLIENT_FUZZ)
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
endfunction()
