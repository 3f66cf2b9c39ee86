# The libraries of DESIGN.md §3, all from Debian packages (packages.txt; scripts/deps installs
# what is missing). Each becomes an imported target, so its headers are SYSTEM includes:
#   nlohmann_json::nlohmann_json  OpenSSL::Crypto  glm::glm  PkgConfig::BULLET
#   Recast::Recast (Recast, Detour, DetourCrowd, DetourTileCache)  CLI11::CLI11  Threads::Threads
#   Rescue::Window (SDL2, SDL2_mixer, Dear ImGui with its SDL2 and OpenGL 3 back ends, stb,
#   OpenGL), optional

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(rescue_missing what package)
  message(FATAL_ERROR "${what} not found: install the Debian package ${package} (scripts/deps)")
endfunction()

find_package(nlohmann_json 3 CONFIG QUIET)
if(NOT nlohmann_json_FOUND)
  rescue_missing("nlohmann_json" nlohmann-json3-dev)
endif()

find_package(OpenSSL QUIET COMPONENTS Crypto)
if(NOT OpenSSL_FOUND)
  rescue_missing("OpenSSL" libssl-dev)
elseif(TARGET OpenSSL::Crypto)
  # libssl-dev ships libcrypto.a beside the shared library: linked in, the digest costs a process
  # no library to load and relocate at start (about 4,000 symbol relocations).
  get_filename_component(crypto_dir "${OPENSSL_CRYPTO_LIBRARY}" DIRECTORY)
  if(EXISTS "${crypto_dir}/libcrypto.a")
    set_target_properties(OpenSSL::Crypto PROPERTIES
      IMPORTED_LOCATION "${crypto_dir}/libcrypto.a"
      INTERFACE_LINK_LIBRARIES "${CMAKE_DL_LIBS};Threads::Threads")
  endif()
endif()

# Debian 12's glm ships a CMake config; otherwise use the headers alone.
find_package(glm CONFIG QUIET)
if(NOT TARGET glm::glm)
  find_path(RESCUE_GLM_INCLUDE_DIR glm/glm.hpp)
  if(NOT RESCUE_GLM_INCLUDE_DIR)
    rescue_missing("glm" libglm-dev)
  endif()
  add_library(glm::glm INTERFACE IMPORTED)
  target_include_directories(glm::glm SYSTEM INTERFACE "${RESCUE_GLM_INCLUDE_DIR}")
endif()

pkg_check_modules(BULLET QUIET IMPORTED_TARGET bullet)
if(NOT BULLET_FOUND)
  rescue_missing("Bullet (pkg-config bullet)" libbullet-dev)
endif()

# Recast/Detour has neither pkg-config nor a CMake config. Both <DetourNavMesh.h> and
# <recastnavigation/DetourNavMesh.h> work.
find_path(RESCUE_RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
set(recast_libraries "")
foreach(lib DetourCrowd DetourTileCache Detour Recast)
  find_library(RESCUE_${lib}_LIBRARY ${lib})
  if(NOT RESCUE_${lib}_LIBRARY)
    rescue_missing("${lib}" librecast-dev)
  endif()
  list(APPEND recast_libraries "${RESCUE_${lib}_LIBRARY}")
endforeach()
if(NOT RESCUE_RECAST_INCLUDE_DIR)
  rescue_missing("Recast.h" librecast-dev)
endif()
add_library(Recast::Recast INTERFACE IMPORTED)
target_include_directories(Recast::Recast SYSTEM INTERFACE "${RESCUE_RECAST_INCLUDE_DIR}")
target_link_libraries(Recast::Recast INTERFACE ${recast_libraries})

find_package(CLI11 CONFIG QUIET)
if(NOT TARGET CLI11::CLI11)
  find_path(RESCUE_CLI11_INCLUDE_DIR CLI/CLI.hpp)
  if(NOT RESCUE_CLI11_INCLUDE_DIR)
    rescue_missing("CLI11" libcli11-dev)
  endif()
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${RESCUE_CLI11_INCLUDE_DIR}")
endif()

# The window is optional: RESCUE_WINDOW_DEPS_FOUND tells whether all of it is here.
set(RESCUE_WINDOW_DEPS_FOUND OFF)
set(RESCUE_WINDOW_MISSING "")
if(RESCUE_WINDOW)
  pkg_check_modules(SDL2 QUIET IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_MIXER QUIET IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(IMGUI QUIET IMPORTED_TARGET imgui)
  pkg_check_modules(STB QUIET IMPORTED_TARGET stb)
  set(OpenGL_GL_PREFERENCE GLVND)
  find_package(OpenGL QUIET)
  if(NOT SDL2_FOUND)
    list(APPEND RESCUE_WINDOW_MISSING "SDL2 (libsdl2-dev)")
  endif()
  if(NOT SDL2_MIXER_FOUND)
    list(APPEND RESCUE_WINDOW_MISSING "SDL2_mixer (libsdl2-mixer-dev)")
  endif()
  if(NOT IMGUI_FOUND)
    list(APPEND RESCUE_WINDOW_MISSING "Dear ImGui (libimgui-dev)")
  endif()
  if(NOT STB_FOUND)
    list(APPEND RESCUE_WINDOW_MISSING "stb (libstb-dev)")
  endif()
  if(NOT TARGET OpenGL::GL)
    list(APPEND RESCUE_WINDOW_MISSING "OpenGL (libgl-dev)")
  endif()
  if(NOT RESCUE_WINDOW_MISSING)
    set(RESCUE_WINDOW_DEPS_FOUND ON)
    # libimgui.a holds the SDL2 and OpenGL 3 back ends, so it comes before SDL2 and GL.
    add_library(Rescue::Window INTERFACE IMPORTED)
    target_link_libraries(Rescue::Window INTERFACE
      PkgConfig::IMGUI PkgConfig::STB PkgConfig::SDL2_MIXER PkgConfig::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})
  endif()
  string(REPLACE ";" ", " RESCUE_WINDOW_MISSING "${RESCUE_WINDOW_MISSING}")
endif()
