# Extracts the tr("...") texts of the game's sources and checks that each
# catalogue translates every one of them.
list(TRANSFORM FOLDERS PREPEND ${SOURCE_DIR}/)
list(TRANSFORM FOLDERS APPEND /*.cpp)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${FOLDERS})
set(pot ${WORK_DIR}/vantorel.pot)
execute_process(COMMAND ${XGETTEXT} --language=C++ --keyword=tr --keyword=trf --from-code=UTF-8 --force-po -o ${pot} ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
foreach(lang IN LISTS LANGUAGES)
  execute_process(COMMAND ${MSGCMP} ${PO_DIR}/${lang}.po ${pot} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${lang} catalogue misses texts of the sources (listed above)")
  endif()
endforeach()
