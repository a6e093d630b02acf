# One static library per source folder. Sources are picked up by glob so that adding a file to a layer
# needs no edit here.
function(vlrs_layer name)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  else()
    # A layer that holds only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# One test executable per folder below tests/<kind>/, discovered by CTest.
function(vlrs_test_folders kind)
  cmake_parse_arguments(T "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB _dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_dir ${_dirs})
    if(IS_DIRECTORY ${_dir})
      get_filename_component(_leaf ${_dir} NAME)
      file(GLOB _srcs CONFIGURE_DEPENDS ${_dir}/*.cpp)
      if(_srcs)
        set(_exe ${kind}_${_leaf})
        add_executable(${_exe} ${_srcs})
        target_link_libraries(${_exe} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
        target_include_directories(${_exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
        target_compile_definitions(${_exe} PRIVATE
          VLRS_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
          VLRS_GATEWAY_SIM_PATH="${PROJECT_BINARY_DIR}/tools/gateway-sim/vlrs-gateway-sim")
        add_dependencies(${_exe} vlrs-gateway-sim)
        gtest_discover_tests(${_exe} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${kind}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
      endif()
    endif()
  endforeach()
endfunction()
