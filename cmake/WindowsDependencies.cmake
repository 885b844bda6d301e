# Dependencies of the Windows cross build, from Debian's packages (scripts/setup.sh fetches and
# installs them): Dear ImGui from the imgui source package, {fmt} from the fmtlib one, GoogleTest
# from /usr/src/googletest. The cross compiler sees only a private include folder, never /usr/include.
find_package(Threads REQUIRED)

set(OSTREL_IMGUI_SOURCE_DIR ${PROJECT_SOURCE_DIR}/build/windows-deps/imgui CACHE PATH
    "Dear ImGui's sources, unpacked from Debian's imgui source package by scripts/setup.sh")
if(NOT EXISTS ${OSTREL_IMGUI_SOURCE_DIR}/imgui.cpp)
  message(FATAL_ERROR "Dear ImGui's sources are missing in ${OSTREL_IMGUI_SOURCE_DIR}: "
                      "run scripts/setup.sh --windows")
endif()

# The private include folder: {fmt}'s headers and Dear ImGui's, nothing else.
set(OSTREL_PRIVATE_INCLUDE ${CMAKE_BINARY_DIR}/private-include)
file(COPY /usr/include/fmt DESTINATION ${OSTREL_PRIVATE_INCLUDE})
file(GLOB IMGUI_HEADERS ${OSTREL_IMGUI_SOURCE_DIR}/*.h)
file(COPY ${IMGUI_HEADERS} DESTINATION ${OSTREL_PRIVATE_INCLUDE}/imgui)

# {fmt} as a static library built once from its source package: header-only, every source that
# formats compiled its whole implementation again (four times the time of such a source).
set(OSTREL_FMT_SOURCE_DIR ${PROJECT_SOURCE_DIR}/build/windows-deps/fmtlib CACHE PATH
    "{fmt}'s sources, unpacked from Debian's fmtlib source package by scripts/setup.sh")
if(NOT EXISTS ${OSTREL_FMT_SOURCE_DIR}/src/format.cc)
  message(FATAL_ERROR "{fmt}'s sources are missing in ${OSTREL_FMT_SOURCE_DIR}: "
                      "run scripts/setup.sh --windows")
endif()
add_library(fmt_static STATIC ${OSTREL_FMT_SOURCE_DIR}/src/format.cc
                              ${OSTREL_FMT_SOURCE_DIR}/src/os.cc)
target_include_directories(fmt_static SYSTEM PUBLIC ${OSTREL_PRIVATE_INCLUDE})
target_compile_options(fmt_static PRIVATE -w)
add_library(fmt::fmt ALIAS fmt_static)

# The four core files; the same 1.86 as libimgui-dev on Linux.
add_library(imgui_static STATIC
  ${OSTREL_IMGUI_SOURCE_DIR}/imgui.cpp
  ${OSTREL_IMGUI_SOURCE_DIR}/imgui_draw.cpp
  ${OSTREL_IMGUI_SOURCE_DIR}/imgui_tables.cpp
  ${OSTREL_IMGUI_SOURCE_DIR}/imgui_widgets.cpp)
target_include_directories(imgui_static SYSTEM PUBLIC ${OSTREL_PRIVATE_INCLUDE}/imgui)
target_compile_options(imgui_static PRIVATE -w)

if(OSTREL_BENCH)
  set(OSTREL_BENCHMARK_SOURCE_DIR ${PROJECT_SOURCE_DIR}/build/windows-deps/benchmark CACHE PATH
      "Google Benchmark's sources, unpacked from Debian's benchmark source package")
  set(BENCHMARK_ENABLE_TESTING OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_WERROR OFF CACHE BOOL "" FORCE)
  # Google Benchmark cannot run its feature probes in a cross build, and warns for each one that
  # compiles; mingw-w64's libstdc++ has both of these, so they are given rather than probed.
  set(HAVE_STD_REGEX 1)
  set(HAVE_STEADY_CLOCK 1)
  add_subdirectory(${OSTREL_BENCHMARK_SOURCE_DIR} ${CMAKE_BINARY_DIR}/benchmark EXCLUDE_FROM_ALL)
  target_compile_options(benchmark PRIVATE -w)
endif()

if(OSTREL_TESTS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest makes its GTest:: aliases itself.
  foreach(target gtest gtest_main gmock gmock_main)
    target_compile_options(${target} PRIVATE -w)
  endforeach()
endif()
