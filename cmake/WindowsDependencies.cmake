# Dependencies of the Windows builds. Dear ImGui's sources and {fmt} come from the folders the
# cache variables name: by default those scripts/setup.sh --windows unpacks from Debian's imgui
# and fmtlib source packages, or any other copy of them (a build on Windows names its own). The
# compiler sees only these folders, never the build machine's /usr/include. GoogleTest comes from
# /usr/src/googletest (the tests' builds only).
find_package(Threads REQUIRED)
if(MSVC)
  set(OSTREL_NO_WARNINGS /w)
else()
  set(OSTREL_NO_WARNINGS -w)
endif()

set(OSTREL_IMGUI_SOURCE_DIR ${PROJECT_SOURCE_DIR}/build/windows-deps/imgui CACHE PATH
    "Dear ImGui's sources, unpacked from Debian's imgui source package by scripts/setup.sh")
if(NOT EXISTS ${OSTREL_IMGUI_SOURCE_DIR}/imgui.cpp)
  message(FATAL_ERROR "Dear ImGui's sources are missing in ${OSTREL_IMGUI_SOURCE_DIR}: "
                      "run scripts/setup.sh --windows, or name them with OSTREL_IMGUI_SOURCE_DIR")
endif()

# {fmt} header-only from the folder that holds fmt/format.h, when one is named; otherwise as a
# static library built once from its sources: header-only, every source that formats compiles
# its whole implementation again (four times the time of such a source).
set(OSTREL_FMT_INCLUDE_DIR "" CACHE PATH "{fmt}'s include folder (holding fmt/format.h): header-only")
set(OSTREL_FMT_SOURCE_DIR ${PROJECT_SOURCE_DIR}/build/windows-deps/fmtlib CACHE PATH
    "{fmt}'s sources, unpacked from Debian's fmtlib source package by scripts/setup.sh")
if(OSTREL_FMT_INCLUDE_DIR)
  if(NOT EXISTS ${OSTREL_FMT_INCLUDE_DIR}/fmt/format.h)
    message(FATAL_ERROR "{fmt}'s headers are missing in ${OSTREL_FMT_INCLUDE_DIR}")
  endif()
  add_library(fmt_header_only INTERFACE)
  target_include_directories(fmt_header_only SYSTEM INTERFACE ${OSTREL_FMT_INCLUDE_DIR})
  target_compile_definitions(fmt_header_only INTERFACE FMT_HEADER_ONLY)
  add_library(fmt::fmt ALIAS fmt_header_only)
elseif(EXISTS ${OSTREL_FMT_SOURCE_DIR}/src/format.cc)
  add_library(fmt_static STATIC ${OSTREL_FMT_SOURCE_DIR}/src/format.cc
                                ${OSTREL_FMT_SOURCE_DIR}/src/os.cc)
  target_include_directories(fmt_static SYSTEM PUBLIC ${OSTREL_FMT_SOURCE_DIR}/include)
  target_compile_options(fmt_static PRIVATE ${OSTREL_NO_WARNINGS})
  add_library(fmt::fmt ALIAS fmt_static)
else()
  message(FATAL_ERROR "{fmt} is missing: name its include folder with OSTREL_FMT_INCLUDE_DIR, or "
                      "its sources with OSTREL_FMT_SOURCE_DIR (scripts/setup.sh --windows)")
endif()

# Dear ImGui's headers in a folder of their own, as imgui/ beside nothing else.
set(OSTREL_PRIVATE_INCLUDE ${CMAKE_BINARY_DIR}/private-include)
file(GLOB IMGUI_HEADERS ${OSTREL_IMGUI_SOURCE_DIR}/*.h)
file(COPY ${IMGUI_HEADERS} DESTINATION ${OSTREL_PRIVATE_INCLUDE}/imgui)

# The four core files; the same 1.86 as libimgui-dev on Linux.
add_library(imgui_static STATIC
  ${OSTREL_IMGUI_SOURCE_DIR}/imgui.cpp
  ${OSTREL_IMGUI_SOURCE_DIR}/imgui_draw.cpp
  ${OSTREL_IMGUI_SOURCE_DIR}/imgui_tables.cpp
  ${OSTREL_IMGUI_SOURCE_DIR}/imgui_widgets.cpp)
target_include_directories(imgui_static SYSTEM PUBLIC ${OSTREL_PRIVATE_INCLUDE}/imgui)
target_compile_options(imgui_static PRIVATE ${OSTREL_NO_WARNINGS})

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
  target_compile_options(benchmark PRIVATE ${OSTREL_NO_WARNINGS})
endif()

if(OSTREL_TESTS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest makes its GTest:: aliases itself.
  foreach(target gtest gtest_main gmock gmock_main)
    target_compile_options(${target} PRIVATE ${OSTREL_NO_WARNINGS})
  endforeach()
endif()
