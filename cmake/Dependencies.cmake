# Every dependency comes from Debian's packages (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)

# Dear ImGui 1.86 from libimgui-dev: a static, position-independent archive with the backends
# compiled in. Its stb parts live in libstb.
find_library(IMGUI_LIBRARY NAMES libimgui.a imgui REQUIRED)
find_library(STB_LIBRARY NAMES stb REQUIRED)
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
add_library(imgui_static STATIC IMPORTED GLOBAL)
set_target_properties(imgui_static PROPERTIES
  IMPORTED_LOCATION ${IMGUI_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${IMGUI_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES "${STB_LIBRARY};m")

# Pictures and the interactive window: SDL2 with an OpenGL 2 context (Mesa), PNG through libstb.
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
