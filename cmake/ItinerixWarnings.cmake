# One place for the project's warning set.
function(itinerix_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(ITINERIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Sources under src/ must compile against OpenRTM-aist 1.x headers, which
# carry dynamic exception specifications and stop at C++14.
function(itinerix_use_cxx14 target)
  set_target_properties(${target} PROPERTIES CXX_STANDARD 14 CXX_STANDARD_REQUIRED ON)
endfunction()
