# Builds TARGET in BUILD_DIR and passes when the build fails for each type in
# TYPES (';'-separated) with the compiler's missing Any operator.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled, but its header order must be refused")
endif()
foreach(type IN LISTS TYPES)
  string(FIND "${output}" "no match for 'operator<<=' (operand types are 'CORBA::Any' and '${type}')" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed, but not for the Any operator of ${type}:\n${output}")
  endif()
endforeach()
message(STATUS "${TARGET} refused for: ${TYPES}")
