# The install, tried as a user and a host developer would.  Run by CTest as
# steps that share one prefix:
#   -DSTEP=install  `cmake --install` into a new prefix, what it holds, and
#                   installed programs started from there
#   -DSTEP=host     host programs built against the prefix (CMake package and
#                   pkg-config) and run, one of them on a station database
#   -DSTEP=headers  every installed header compiled alone against the prefix
#   -DSTEP=cleanup  the prefix removed
# with -DBUILD=<build folder> -DPREFIX=<folder to install into>
# -DSOURCE=<source folder> -DVERSION=<the project's version>
# -DSANITIZE=<ON when the build uses the sanitizers>.

cmake_policy(VERSION 3.25)

# Libraries of a sanitizer build want a host built with the sanitizers too.
set(host_flags "")
if(SANITIZE)
  set(host_flags -fsanitize=address,undefined)
endif()
string(REPLACE ";" " " host_flags_text "${host_flags}")
set(libraries orvale_platform orvale_dao orvale_directory HVCartbank2 hvOrvale3 hvOrvalev2 hvDataStores)
set(version ${VERSION})
string(REGEX REPLACE "\\..*" "" major "${version}")

function(run_or_fail what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what}: ${result}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The dynamic section entries of one kind ("SONAME", "NEEDED") of a file.
function(dynamic_entries file kind result)
  execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf -d ${file}: ${status}")
  endif()
  string(REGEX MATCHALL "\\(${kind}\\)[^\n]*\\[[^]\n]*\\]" lines "${dump}")
  set(names "")
  foreach(line ${lines})
    string(REGEX REPLACE ".*\\[([^]]*)\\]" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${result} "${names}" PARENT_SCOPE)
endfunction()

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE ${PREFIX} ${PREFIX}-host ${PREFIX}-headers)
  run_or_fail("cmake --install" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})
  foreach(file bin/BankCatalog3 libexec/orvale/BankCatalog3 bin/BankLoader3 bin/orvale-regedit bin/orvale-directory
               bin/orvale-demo-station bin/orvale-stationdb
               lib/liborvale_codecs.so lib/liborvale_ffmpeg.so
               include/orvale/cartbank/cHardDiskItem.h include/orvale/engine/core/cOrvale3.h
               include/orvale/orvale_version.h share/orvale/station.reg.example
               lib/cmake/Orvale/OrvaleConfig.cmake lib/pkgconfig/orvale-hvOrvale3.pc)
    if(NOT EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  # Each library as Debian's library policy lays it out: the file of the
  # project's version, its SONAME (the major number) as a link to it, and the
  # bare name, for building, as a link too.
  foreach(library ${libraries})
    set(real ${PREFIX}/lib/lib${library}.so.${version})
    if(NOT EXISTS ${real} OR IS_SYMLINK ${real})
      message(FATAL_ERROR "not installed as a file of version ${version}: lib${library}.so.${version}")
    endif()
    dynamic_entries(${real} SONAME soname)
    if(NOT soname STREQUAL "lib${library}.so.${major}")
      message(FATAL_ERROR "lib${library}.so.${version} has the SONAME '${soname}', not lib${library}.so.${major}")
    endif()
    foreach(link lib${library}.so.${major} lib${library}.so)
      if(NOT IS_SYMLINK ${PREFIX}/lib/${link})
        message(FATAL_ERROR "not installed as a link: ${link}")
      endif()
    endforeach()
  endforeach()
  # The programs were linked against the SONAMEs.
  dynamic_entries(${PREFIX}/bin/BankLoader3 NEEDED needed)
  if(NOT "libhvOrvale3.so.${major}" IN_LIST needed)
    message(FATAL_ERROR "BankLoader3 needs ${needed}, not libhvOrvale3.so.${major}")
  endif()
  file(GLOB_RECURSE stray ${PREFIX}/bin/*test* ${PREFIX}/bin/*bench* ${PREFIX}/lib/*test* ${PREFIX}/include/*/tests/*)
  if(stray)
    message(FATAL_ERROR "installed but not meant to be: ${stray}")
  endif()
  # The installed program finds its libraries from the prefix, not the build.
  execute_process(COMMAND ${PREFIX}/bin/BankCatalog3 --help RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR NOT out MATCHES "^Usage: BankCatalog3")
    message(FATAL_ERROR "installed BankCatalog3 --help: ${result} ${out} ${err}")
  endif()
  # On a display the listing hands the run to its window build in
  # libexec/orvale, which finds its libraries and the example registry from
  # the prefix too (here on an empty machine root, so it ends naming it).
  file(MAKE_DIRECTORY ${PREFIX}-root)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DISPLAY=:0 QT_QPA_PLATFORM=offscreen ORVALE_ROOT=${PREFIX}-root
                          ${PREFIX}/bin/BankCatalog3 /START=1 /END=1 /FILE=c:\\carts.csv
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "${PREFIX}/share/orvale/station.reg.example for one" named)
  if(NOT result EQUAL 1 OR named EQUAL -1)
    message(FATAL_ERROR "installed BankCatalog3 on a display: ${result} ${out} ${err}")
  endif()
  file(REMOVE_RECURSE ${PREFIX}-root)

elseif(STEP STREQUAL "host")
  file(REMOVE_RECURSE ${PREFIX}-host)
  # A tiny host program built against the prefix, through the CMake package
  # and through pkg-config, and run.
  run_or_fail("the host through find_package(Orvale)"
    ${CMAKE_COMMAND} -S ${SOURCE}/cmake/host -B ${PREFIX}-host/cmake -G Ninja
    -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=${host_flags_text}")
  run_or_fail("the host through find_package(Orvale)" ${CMAKE_COMMAND} --build ${PREFIX}-host/cmake)
  # It also plays a cart through a player on an audio engine of its own (the
  # engine's class is exported with the players), on the file backend's
  # virtual clock.
  set(played "host: played 0.50 s of 1.00 s on the file backend, its clock at 0.50 s")
  execute_process(COMMAND ${PREFIX}-host/cmake/host RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}" "${played}" heard)
  if(NOT result EQUAL 0 OR NOT out MATCHES "^host: cart ends" OR heard EQUAL -1)
    message(FATAL_ERROR "the host built through find_package(Orvale): ${result} ${out} ${err}")
  endif()
  # It was linked against the SONAMEs, so it keeps to the libraries of its
  # major version.
  dynamic_entries(${PREFIX}-host/cmake/host NEEDED needed)
  foreach(library hvOrvale3 HVCartbank2)
    if(NOT "lib${library}.so.${major}" IN_LIST needed)
      message(FATAL_ERROR "the host needs ${needed}, not lib${library}.so.${major}")
    endif()
  endforeach()

  set(ENV{PKG_CONFIG_PATH} ${PREFIX}/lib/pkgconfig)
  execute_process(COMMAND pkg-config --cflags --libs orvale-hvOrvale3
    RESULT_VARIABLE result OUTPUT_VARIABLE flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config orvale-hvOrvale3: ${result} ${err}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run_or_fail("the host through pkg-config (${flags})"
    c++ ${host_flags} ${SOURCE}/cmake/host/host.cpp -o ${PREFIX}-host/pkgconfig-host ${flags})
  execute_process(COMMAND ${PREFIX}-host/pkgconfig-host RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}" "${played}" heard)
  if(NOT result EQUAL 0 OR NOT out MATCHES "^host: cart ends" OR heard EQUAL -1)
    message(FATAL_ERROR "the host through pkg-config (${flags}): ${result} ${out} ${err}")
  endif()
  dynamic_entries(${PREFIX}-host/pkgconfig-host NEEDED needed)
  if(NOT "libhvOrvale3.so.${major}" IN_LIST needed)
    message(FATAL_ERROR "the pkg-config host needs ${needed}, not libhvOrvale3.so.${major}")
  endif()

  # The host without widgets (a QCoreApplication, as a service is) on a
  # station database made by the installed orvale-stationdb: the bulk
  # removals, not silent, show their progress and their summary through the
  # UI service, never a window (which would abort a host without a
  # QApplication).  With the console service (the one the library chooses
  # here) and with a scripted one.
  set(root ${PREFIX}-host/root)
  file(MAKE_DIRECTORY ${root})
  set(ENV{ORVALE_ROOT} ${root})
  unset(ENV{DISPLAY})
  unset(ENV{QT_QPA_PLATFORM})
  run_or_fail("orvale-stationdb create" ${PREFIX}/bin/orvale-stationdb create ${root}/Station.mdb "Host Station")
  foreach(service console scripted)
    execute_process(COMMAND ${PREFIX}-host/cmake/host ${root}/Station.mdb ${service}
      RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(summary "2 advert(s) were removed from 1 advert break(s)")
    if(service STREQUAL "console")
      set(shown "${err}")
    else()
      set(shown "${out}")
    endif()
    string(FIND "${shown}" "${summary}" summarised)
    if(NOT result EQUAL 0 OR summarised EQUAL -1
       OR NOT out MATCHES "host: log 98 7 4 4\n"
       OR NOT out MATCHES "host: adverts removed \\(-1\\), log 98 7 4\n"
       OR NOT out MATCHES "host: hour removed \\(true\\), log \n"
       OR err MATCHES "QWidget")
      message(FATAL_ERROR "the host without widgets, ${service} UI, removing from the log: ${result}\n${out}\n${err}")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${PREFIX}-host)

elseif(STEP STREQUAL "headers")
  # Every installed header compiled alone, through the CMake package: one
  # source file that includes nothing else, a header each.
  set(project ${PREFIX}-headers)
  file(REMOVE_RECURSE ${project})
  file(GLOB_RECURSE headers RELATIVE ${PREFIX}/include/orvale ${PREFIX}/include/orvale/*.h)
  list(LENGTH headers count)
  if(count LESS 100)
    message(FATAL_ERROR "only ${count} headers installed")
  endif()
  set(sources "")
  foreach(header ${headers})
    string(MAKE_C_IDENTIFIER "${header}" name)
    file(WRITE ${project}/src/${name}.cpp "#include \"${header}\"\n")
    list(APPEND sources src/${name}.cpp)
  endforeach()
  string(REPLACE ";" "\n  " source_lines "${sources}")
  file(WRITE ${project}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\nproject(orvale_headers CXX)\nfind_package(Orvale REQUIRED)\n"
    "add_library(headers OBJECT\n  ${source_lines})\n"
    "target_link_libraries(headers PRIVATE Orvale::hvOrvalev2 Orvale::hvOrvale3 Orvale::hvDataStores)\n")
  set(launcher "")
  find_program(ccache ccache)
  if(ccache)
    set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${ccache})
  endif()
  run_or_fail("the headers project" ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_BUILD_TYPE=Debug ${launcher})
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${project}/build -j 4 -- -k 0
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    string(REGEX MATCHALL "FAILED: [^\n]*" failed "${out}")
    string(REPLACE ";" "\n" failed "${failed}")
    message(FATAL_ERROR "installed headers that do not compile alone:\n${failed}\n\n${out}\n${err}")
  endif()
  file(REMOVE_RECURSE ${project})

elseif(STEP STREQUAL "cleanup")
  file(REMOVE_RECURSE ${PREFIX} ${PREFIX}-host ${PREFIX}-headers ${PREFIX}-root)

else()
  message(FATAL_ERROR "STEP must be install, host, headers or cleanup, not '${STEP}'")
endif()
