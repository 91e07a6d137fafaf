# Installs the desktop component of the build in BUILD_DIR into a fresh PREFIX and checks that
# the entry, the metadata and the icon land where desktops look for them, and that the
# metadata's releases name the project's VERSION.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<dir> -DVERSION=<x.y.z> -P check_desktop_install.cmake
foreach(variable BUILD_DIR PREFIX VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component desktop --prefix "${PREFIX}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(app_id app.quillmoor.Quillmoor)
foreach(file
    share/applications/${app_id}.desktop
    share/metainfo/${app_id}.metainfo.xml
    share/icons/hicolor/scalable/apps/${app_id}.svg)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(READ "${PREFIX}/share/metainfo/${app_id}.metainfo.xml" metainfo)
string(FIND "${metainfo}" "<release version=\"${VERSION}\"" release)
if(release EQUAL -1)
  message(FATAL_ERROR "the metainfo has no release ${VERSION}")
endif()
message(STATUS "desktop files installed under ${PREFIX}")
