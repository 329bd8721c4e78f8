# Warnings are errors for our own code only; Qt and system headers come in as SYSTEM.
function(pellorin_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# With PELLORIN_PRECOMPILED_HEADERS, Qt and the standard library are parsed once per build, not once per
# batch: every library and program shares the header precompiled for pellorin_platform, every test program
# the one of pellorin_test_pch (the same plus GoogleTest). Sharing works because all of them compile with
# the same flags and define at least the macros the host target defined, with the same values; GCC refuses
# a mismatched header loudly (-Winvalid-pch, an error here).
function(pellorin_precompiled_headers target host header)
    if(NOT PELLORIN_PRECOMPILED_HEADERS)
        return()
    endif()
    if(target STREQUAL host)
        target_precompile_headers(${target} PRIVATE ${header})
    else()
        target_precompile_headers(${target} REUSE_FROM ${host})
    endif()
    # Lets ccache hash the precompiled header when it falls back to preprocessing.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
endfunction()

# Libraries, the app and the benchmarks.
function(pellorin_program_headers target)
    pellorin_precompiled_headers(${target} pellorin_platform ${PROJECT_SOURCE_DIR}/cmake/pch/Common.h)
endfunction()

# Test programs and their support library.
function(pellorin_test_headers target)
    pellorin_precompiled_headers(${target} pellorin_test_pch ${PROJECT_SOURCE_DIR}/cmake/pch/Tests.h)
endfunction()

# One static library per source folder; every .cpp below the folder belongs to it.
function(pellorin_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    pellorin_warnings(${name})
    pellorin_program_headers(${name})
endfunction()

# One GoogleTest binary per test folder, discovered by CTest.
function(pellorin_test_binary name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE pellorin_test_support ${ARG_DEPENDS})
    pellorin_warnings(${name})
    pellorin_test_headers(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${PELLORIN_TEST_TIMEOUT})
endfunction()
