# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DRUN_CONVERTER=0|1 -P BuildExamples.cmake
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN}\n${output}")
    endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# Only the installed package: the build tree's own package files are not on the search path.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples -B ${build} -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
run(${CMAKE_COMMAND} --build ${build})

if(RUN_CONVERTER)
    # The converter finds the library and its data where they were installed: the one the package installs,
    # and the outside program installed into a folder of its own, each started with nothing on the search path.
    set(outside ${WORK_DIR}/outside)
    run(${CMAKE_COMMAND} --install ${build} --prefix ${outside})
    foreach(converter ${prefix}/bin/quor-convert ${outside}/bin/quor-convert)
        file(REMOVE ${WORK_DIR}/rilievo.png)
        run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${converter} ${SOURCE_DIR}/examples/rilievo.dxf
            ${WORK_DIR}/rilievo.png)
        if(NOT EXISTS ${WORK_DIR}/rilievo.png)
            message(FATAL_ERROR "${converter} wrote no picture")
        endif()
    endforeach()
endif()
file(REMOVE_RECURSE ${prefix})
