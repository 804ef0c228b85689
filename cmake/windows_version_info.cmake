# tavelin_windows_version_info(TARGET DESCRIPTION): gives a Windows program the version resource
# of the project's one version number, with DESCRIPTION as its file description.
function(tavelin_windows_version_info target description)
  if(NOT WIN32)
    return()
  endif()
  set(TAVELIN_VERSION_TARGET ${target})
  set(TAVELIN_VERSION_DESCRIPTION ${description})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_version_info.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
