# Installs the library, its headers and a CMake package, so that a host can use find_package(qor4quor).
include(CMakePackageConfigHelpers)

install(TARGETS qor4quor EXPORT qor4quorTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qor4quor)
install(DIRECTORY src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qor4quor
        FILES_MATCHING PATTERN "*.h")
install(EXPORT qor4quorTargets NAMESPACE qor4quor:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/qor4quor)

configure_package_config_file(cmake/qor4quorConfig.cmake.in ${CMAKE_BINARY_DIR}/qor4quorConfig.cmake
                              INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/qor4quor)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/qor4quorConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/qor4quorConfig.cmake ${CMAKE_BINARY_DIR}/qor4quorConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/qor4quor)
