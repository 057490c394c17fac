# What `cmake --install BUILD --prefix PREFIX` puts in place, in the GNU
# layout: every program in bin/, every shared library in lib/ (the programs
# find them through their RPATH, $ORIGIN/../lib), and the public headers
# under include/orvale/, with their folders, as the sources include them
# ("cartbank/cHardDiskItem.h"), a CMake package (lib/cmake/Orvale,
# find_package(Orvale)) and a pkg-config file per library
# (lib/pkgconfig/orvale-<library>.pc) for a host program.  Test, benchmark,
# fuzz and screenshot programs are build-time tools and stay in the build tree.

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
    if(target MATCHES "(_tests|test|bench|fuzz|screenshots)")
      # build-time tools and the test libraries (orvale_test...) stay in the
      # build tree
    elseif(type STREQUAL "SHARED_LIBRARY")
      # The project's version and a SONAME of its major number
      # (libhvOrvale3.so.3 -> libhvOrvale3.so.3.0.24, and libhvOrvale3.so for
      # building): a host records the SONAME, so libraries that change
      # incompatibly come under a new major number beside the old ones.
      set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
      install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    elseif(type STREQUAL "MODULE_LIBRARY")
      # The audio modules are opened by their file name, beside the libraries.
      install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    elseif(type STREQUAL "EXECUTABLE")
      # A program the build places in libexec/orvale (the window build of a
      # program whose bin/ form runs without widgets) goes there too.
      get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
      if(folder STREQUAL "${CMAKE_BINARY_DIR}/libexec/orvale")
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/../../${CMAKE_INSTALL_LIBDIR}")
        install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/orvale)
      else()
        install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
      endif()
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
  orvale_install_packages()
endfunction()

# The CMake package and the pkg-config files.  Both find the prefix from
# where they lie, so the install can be moved.
function(orvale_install_packages)
  set(ORVALE_CONFIG_TO_PREFIX "../../..")
  set(ORVALE_PC_TO_PREFIX "../..")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/OrvaleConfig.cmake.in ${PROJECT_BINARY_DIR}/package/OrvaleConfig.cmake @ONLY)
  include(CMakePackageConfigHelpers)
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/OrvaleConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/OrvaleConfig.cmake ${PROJECT_BINARY_DIR}/package/OrvaleConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Orvale)
  foreach(entry
      "platform|orvale_platform|Qt6Core Qt6Gui Qt6Widgets|registry store, INI files, paths, code page and the UI service"
      "dao|orvale_dao|orvale-platform|the data-access layer of the station database"
      "directory|orvale_directory|orvale-platform|the station directory: users, rights, event log"
      "HVCartbank2|HVCartbank2|orvale-platform|cart record, WAV metadata, Cartbank configuration, audio settings"
      "hvOrvale3|hvOrvale3|orvale-HVCartbank2 orvale-dao orvale-directory orvale-platform|engine root, station database and log, players, recorder, studio controls"
      "hvOrvalev2|hvOrvalev2|orvale-hvOrvale3 orvale-HVCartbank2 orvale-platform|the file-based cart store and play-log store"
      "hvDataStores|hvDataStores||linked list, stack, queue")
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 PC_NAME)
    list(GET parts 1 PC_FILE)
    list(GET parts 2 PC_REQUIRES)
    list(GET parts 3 PC_DESCRIPTION)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/orvale.pc.in ${PROJECT_BINARY_DIR}/package/orvale-${PC_NAME}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/package/orvale-${PC_NAME}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  endforeach()
endfunction()
