# Shared helpers: one static library per engine concern, one test binary per test folder.

# Tests, tools and fuzz targets: the common warnings. The engine and the game also warn on a name
# that hides another and on a conversion that may lose a value (sign changes stay quiet on both
# compilers, as gcc has them for C++). VSQ_WERROR (CI turns it on) makes every warning an error;
# a user's build leaves it off so a newer compiler's new warnings never stop it.
set(VSQ_WARNINGS -Wall -Wextra)
if(VSQ_WERROR)
  list(APPEND VSQ_WARNINGS -Werror)
endif()
set(VSQ_STRICT_WARNINGS ${VSQ_WARNINGS} -Wshadow -Wconversion -Wno-sign-conversion)

# engine_module(<concern> [DEPS engine_x ...] [LIBS ...])
# Builds every .cpp in engine/<concern> into engine_<concern>.
function(engine_module concern)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    # A concern with headers only still gets a library, so everything links the same way.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/empty_${concern}.cpp)
    file(WRITE ${srcs} "")
  endif()
  add_library(engine_${concern} STATIC ${srcs})
  target_include_directories(engine_${concern} PUBLIC ${PROJECT_SOURCE_DIR}/engine)
  target_compile_options(engine_${concern} PRIVATE ${VSQ_STRICT_WARNINGS})
  target_link_libraries(engine_${concern} PUBLIC ${M_DEPS} ${M_LIBS})
endfunction()

# vsq_test(<name> [LIBS ...]): every *.test.cpp in the current folder becomes test_<name>.
function(vsq_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.test.cpp)
  if(NOT srcs)
    return()
  endif()
  # Each test program gets its own user data folder (tests/support/process).
  add_executable(test_${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/process/FreshUserData.cpp)
  target_compile_options(test_${name} PRIVATE ${VSQ_WARNINGS})
  target_compile_definitions(test_${name} PRIVATE VSQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VSQ_BUILD_DIR="${CMAKE_BINARY_DIR}" VSQ_RUNTIME_DIR="${VSQ_RUNTIME_DIR}")
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy"
    DISCOVERY_TIMEOUT 60)
endfunction()

# game_module(<folder> [DEPS game_x ...] [LIBS ...])
# Builds the .cpp files directly in source/<folder> into game_<folder> ("/" becomes "_").
# Includes name the folder ("play/PlayState.hpp"); tests/layering keeps the folders in order.
function(game_module folder)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  string(REPLACE "/" "_" name ${folder})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/source/${folder}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX ".*/source/startup/Main\\.cpp$")
  add_library(game_${name} STATIC ${srcs})
  target_include_directories(game_${name} PUBLIC ${PROJECT_SOURCE_DIR}/source)
  target_compile_options(game_${name} PRIVATE ${VSQ_STRICT_WARNINGS})
  target_link_libraries(game_${name} PUBLIC engine_game ${M_DEPS} ${M_LIBS})
  set_property(GLOBAL APPEND PROPERTY VSQ_GAME_MODULES game_${name})
endfunction()
