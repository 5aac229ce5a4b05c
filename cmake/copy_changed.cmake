# Copies every file below FROM to the same place below TO where it is new or differs, so that
# unchanged generated files keep their times and their objects are not rebuilt.
file(GLOB_RECURSE files RELATIVE ${FROM} ${FROM}/*)
foreach(f ${files})
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FROM}/${f} ${TO}/${f} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot copy ${f}")
  endif()
endforeach()
