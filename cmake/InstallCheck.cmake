# The install, tried as a user would: `cmake --install` into a new prefix,
# then an installed program started from there.  Run by CTest with
# -DBUILD=<build folder> -DPREFIX=<empty folder to install into>.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/BankCatalog3 bin/BankLoader3 bin/orvale-regedit bin/orvale-directory bin/orvale-demo-station
             lib/libhvOrvale3.so lib/libHVCartbank2.so lib/libhvOrvalev2.so lib/libhvDataStores.so
             include/orvale/cartbank/cHardDiskItem.h include/orvale/engine/core/cOrvale3.h
             include/orvale/orvale_version.h share/orvale/station.reg.example)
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
file(REMOVE_RECURSE ${PREFIX})
