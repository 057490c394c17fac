# The install, tried as a user would: `cmake --install` into a new prefix,
# then an installed program started from there.  Run by CTest with
# -DBUILD=<build folder> -DPREFIX=<empty folder to install into>.
file(REMOVE_RECURSE ${PREFIX} ${PREFIX}-host)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/BankCatalog3 libexec/orvale/BankCatalog3 bin/BankLoader3 bin/orvale-regedit bin/orvale-directory bin/orvale-demo-station
             lib/libhvOrvale3.so lib/libHVCartbank2.so lib/libhvOrvalev2.so lib/libhvDataStores.so
             lib/liborvale_codecs.so lib/liborvale_ffmpeg.so
             include/orvale/cartbank/cHardDiskItem.h include/orvale/engine/core/cOrvale3.h
             include/orvale/orvale_version.h share/orvale/station.reg.example
             lib/cmake/Orvale/OrvaleConfig.cmake lib/pkgconfig/orvale-hvOrvale3.pc)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(GLOB_RECURSE stray ${PREFIX}/bin/*test* ${PREFIX}/bin/*bench* ${PREFIX}/include/*/tests/*)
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

# A tiny host program built against the prefix, through the CMake package and
# through pkg-config, and run.  Libraries of a sanitizer build want a host
# built with the sanitizers too.
set(host_flags "")
if(SANITIZE)
  set(host_flags -fsanitize=address,undefined)
endif()
string(REPLACE ";" " " host_flags_text "${host_flags}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/cmake/host -B ${PREFIX}-host/cmake -G Ninja
                        -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_BUILD_TYPE=Release
                        "-DCMAKE_CXX_FLAGS=${host_flags_text}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${PREFIX}-host/cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the host through find_package(Orvale): ${result}\n${out}\n${err}")
endif()
execute_process(COMMAND ${PREFIX}-host/cmake/host RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT out MATCHES "^host: cart ends")
  message(FATAL_ERROR "the host built through find_package(Orvale): ${result} ${out} ${err}")
endif()

set(ENV{PKG_CONFIG_PATH} ${PREFIX}/lib/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs orvale-hvOrvale3
  RESULT_VARIABLE result OUTPUT_VARIABLE flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pkg-config orvale-hvOrvale3: ${result} ${err}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND c++ ${host_flags} ${SOURCE}/cmake/host/host.cpp -o ${PREFIX}-host/pkgconfig-host ${flags}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  execute_process(COMMAND ${PREFIX}-host/pkgconfig-host RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT result EQUAL 0 OR NOT out MATCHES "^host: cart ends")
  message(FATAL_ERROR "the host through pkg-config (${flags}): ${result} ${out} ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX} ${PREFIX}-host)
