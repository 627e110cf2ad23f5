# Every header compiles on its own: one generated translation unit per header (included twice, so
# a missing include guard shows too), built only by the headers_compile_alone test.
set(sky_header_dirs engine adnet services base match progress store content tests)
if(SKY_BUILD_APP)
  list(APPEND sky_header_dirs app)
endif()
set(sky_header_units "")
foreach(d ${sky_header_dirs})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${d}/*.h)
  list(FILTER headers EXCLUDE REGEX "^app/web/")  # the browser front end's, built by its own toolchain
  foreach(h ${headers})
    string(MAKE_C_IDENTIFIER ${h} id)
    set(unit ${PROJECT_BINARY_DIR}/header_check/${id}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${h}\"\n#include \"${h}\"\n" @ONLY)
    list(APPEND sky_header_units ${unit})
  endforeach()
endforeach()
add_library(sky_header_check OBJECT EXCLUDE_FROM_ALL ${sky_header_units})
target_link_libraries(sky_header_check PRIVATE sky_app sky_reliability GTest::gtest GTest::gmock)
target_compile_definitions(sky_header_check PRIVATE SKY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           SKY_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
target_include_directories(sky_header_check PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_test(NAME headers_compile_alone COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target sky_header_check)
# Alone, so its compiles do not slow down the tests that measure time (the crash-safety kills).
set_tests_properties(headers_compile_alone PROPERTIES RUN_SERIAL TRUE)
