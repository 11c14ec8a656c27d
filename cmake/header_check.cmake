# Every header must compile on its own: one generated translation unit per
# header includes it twice (the second time checks its include guard). Built
# as part of the default target.
file(GLOB_RECURSE norvex_headers RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/base/*.h
  ${CMAKE_SOURCE_DIR}/strings/*.h
  ${CMAKE_SOURCE_DIR}/util/*.h
  ${CMAKE_SOURCE_DIR}/i18n/*.h
  ${CMAKE_SOURCE_DIR}/platform/*.h
  ${CMAKE_SOURCE_DIR}/testing/*.h)
set(norvex_header_units)
foreach(header ${norvex_headers})
  string(MAKE_C_IDENTIFIER ${header} unit)
  set(unit_file ${CMAKE_BINARY_DIR}/header_check/${unit}.cc)
  set(content "#include \"${header}\"\n#include \"${header}\"\n")
  if(EXISTS ${unit_file})
    file(READ ${unit_file} old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${unit_file} "${content}")
  endif()
  list(APPEND norvex_header_units ${unit_file})
endforeach()
add_library(norvex_header_check OBJECT ${norvex_header_units})
# Headers of the engine may include generated message headers and the
# dependencies' headers.
if(TARGET norvex_protos)
  target_link_libraries(norvex_header_check PRIVATE norvex_protos)
endif()
target_link_libraries(norvex_header_check PRIVATE
  PkgConfig::RE2 PkgConfig::PROTOBUF_LITE PkgConfig::MARISA GTest::gtest)
# The JNI bridge's headers include the JDK's jni.h (found by its folder).
target_include_directories(norvex_header_check PRIVATE
  ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
