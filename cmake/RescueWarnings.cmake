# Warnings for the project's own targets. Third-party headers come in through imported targets,
# whose include directories are SYSTEM, so their warnings do not count.
function(rescue_project_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(RESCUE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
