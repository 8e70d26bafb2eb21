# Shared build settings for the project's own targets.

set(KAVRO_ASSETS_DIR "${PROJECT_SOURCE_DIR}/assets" CACHE PATH "Default asset folder")

if(KAVRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

option(KAVRO_PCH "Precompile the heavy common headers of each target" ON)
option(KAVRO_UNITY "Compile each layer in batches of sources (fewer, larger compiles)" OFF)

# Nearly every file includes the JSON and formatting libraries through the engine's headers;
# compiling them once instead of once per file saves about a sixth of the build. Targets built
# with the same flags share one precompiled header (each one is over 100 MB): kavro_precompile(
# <target> <group> [extra headers]) makes the group's first target compile it and the rest reuse
# it, so a group's members must agree on the headers and on every flag that changes them.
function(kavro_precompile target group)
  if(NOT KAVRO_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY KAVRO_PCH_OWNER_${group})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <fmt/format.h> <algorithm>
                              <cmath> <filesystem> <functional> <map> <memory> <optional>
                              <string> <vector> ${ARGN})
    set_property(GLOBAL PROPERTY KAVRO_PCH_OWNER_${group} ${target})
  endif()
endfunction()

# Warnings are errors in our own code only; third-party headers come in as system includes.
# -Wshadow=local is GCC's; clang (the fuzz build) and emcc (the browser build) skip it.
function(kavro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                         -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
endfunction()

# One static library per top-level folder, from every .cpp below it (minus the excluded folders).
function(kavro_layer name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    kavro_warnings(${name})
    kavro_precompile(${name} layers)
    if(KAVRO_UNITY)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
    set(scope PUBLIC)
  else()
    # A layer with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    set(scope INTERFACE)
  endif()
  # Each layer links the one below it in KAVRO_LAYERS (the root CMakeLists.txt), and so all below.
  list(FIND KAVRO_LAYERS ${name} index)
  if(index GREATER 0)
    math(EXPR below "${index} - 1")
    list(GET KAVRO_LAYERS ${below} lower)
    target_link_libraries(${name} ${scope} ${lower})
  endif()
  set(KAVRO_LINK_SCOPE ${scope} PARENT_SCOPE)
endfunction()
