# What `cmake --install BUILD --prefix PREFIX` puts in place, in the GNU
# layout: every program in bin/, every shared library in lib/ (the programs
# find them through their RPATH, $ORIGIN/../lib), and the public headers
# under include/orvale/, with their folders, as the sources include them
# ("cartbank/cHardDiskItem.h").  Test, benchmark, fuzz and screenshot
# programs are build-time tools and stay in the build tree.

# Every target of a folder and of the folders below it.
function(orvale_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    orvale_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(orvale_install_everything)
  orvale_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    elseif(type STREQUAL "EXECUTABLE" AND NOT target MATCHES "(_tests|test|bench|fuzz|screenshots)")
      install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endforeach()

  foreach(folder platform components cartbank engine adapter Common)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvale
      FILES_MATCHING PATTERN "*.h"
      PATTERN "tests" EXCLUDE
      PATTERN "screenshots" EXCLUDE)
  endforeach()
  install(FILES ${PROJECT_BINARY_DIR}/generated/orvale_version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvale)
  # The example workstation registry, beside the programs as the build and the
  # install lay them out (bin/../share/orvale), so that the start-up advice
  # and the tests find it without the source tree.
  configure_file(${PROJECT_SOURCE_DIR}/scripts/demo-data/station.reg
    ${PROJECT_BINARY_DIR}/share/orvale/station.reg.example COPYONLY)
  install(FILES ${PROJECT_BINARY_DIR}/share/orvale/station.reg.example DESTINATION ${CMAKE_INSTALL_DATADIR}/orvale)
endfunction()
