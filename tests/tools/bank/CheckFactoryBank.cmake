# Regenerates the factory bank from its source and expects the committed file, byte
# for byte: the committed bank must be what its source and the plug-in make.
execute_process(COMMAND ${TOOL} ${SOURCE} -o ${OUTPUT} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "sorrel-bank failed on ${SOURCE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${BANK} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${BANK} is not what ${SOURCE} makes now; regenerate it:\n"
                      "  build/tools/sorrel-bank ${SOURCE} -o ${BANK}")
endif()
