# Our own targets build clean with these; third-party headers come in as system includes.
function(quelon_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
