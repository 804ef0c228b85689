# The resources every Windows desktop program carries (and the window layer's tests, which need
# the same): the application manifest and the icons of ui/programs/windows/tavelin-fwupdate.rc.
# The icons are drawn by tavelin-windows-icons, a tool built for the build host from
# cmake/host-tools and run during the build.
include(ExternalProject)

find_program(TAVELIN_HOST_CXX NAMES g++ c++ REQUIRED
             DOC "The build host's own C++ compiler, for the tools the build runs")
set(host_tools_dir ${PROJECT_BINARY_DIR}/host-tools)
set(host_tool_args -DCMAKE_CXX_COMPILER=${TAVELIN_HOST_CXX} -DCMAKE_BUILD_TYPE=Release
                   -DTAVELIN_SOURCE_DIR=${PROJECT_SOURCE_DIR})
if(TAVELIN_CCACHE)
  list(APPEND host_tool_args -DCMAKE_CXX_COMPILER_LAUNCHER=${TAVELIN_CCACHE})
endif()
ExternalProject_Add(tavelin_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host-tools
  BINARY_DIR ${host_tools_dir}
  CMAKE_ARGS ${host_tool_args}
  # Its own make decides what is out of date, so a changed drawing reaches the icons.
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${host_tools_dir}/tavelin-windows-icons)

set(TAVELIN_WINDOWS_ICON_DIR ${PROJECT_BINARY_DIR}/generated/windows-icons)
set(TAVELIN_WINDOWS_ICON_FILES
    ${TAVELIN_WINDOWS_ICON_DIR}/application.ico ${TAVELIN_WINDOWS_ICON_DIR}/confirmation.ico)
add_custom_command(
  OUTPUT ${TAVELIN_WINDOWS_ICON_FILES}
  COMMAND ${host_tools_dir}/tavelin-windows-icons ${TAVELIN_WINDOWS_ICON_DIR}
  DEPENDS tavelin_host_tools ${host_tools_dir}/tavelin-windows-icons
  COMMENT "Drawing the Windows programs' icons"
  VERBATIM)
add_custom_target(tavelin_windows_icons DEPENDS ${TAVELIN_WINDOWS_ICON_FILES})

# tavelin_windows_resources(TARGET): compiles the resource script into TARGET, after the icons.
function(tavelin_windows_resources target)
  set(rc ${PROJECT_SOURCE_DIR}/ui/programs/windows/tavelin-fwupdate.rc)
  target_sources(${target} PRIVATE ${rc})
  # windres looks for the files the script names along the include path.
  target_include_directories(${target} PRIVATE ${TAVELIN_WINDOWS_ICON_DIR})
  add_dependencies(${target} tavelin_windows_icons)
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS "${TAVELIN_WINDOWS_ICON_FILES}")
endfunction()
