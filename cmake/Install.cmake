# Install rules: the two shared libraries, their headers (the generated module headers included),
# the schema files for peers in other languages, a CMake package with the qvprotocol:: targets and a
# pkg-config file. Our protoc plugin is the build's own tool: what it generates needs the library's
# internal headers, so it is not installed.
include(CMakePackageConfigHelpers)

install(TARGETS qvprotocol qvbase EXPORT qvprotocolTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/public/include/qvprotocol ${QV_GEN_DIR}/qvprotocol
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qvbase FILES_MATCHING PATTERN "*.h")
install(FILES ${QV_PROTOS} DESTINATION ${CMAKE_INSTALL_DATADIR}/qvprotocol/proto)

# The package files serve the installed tree only. They are written to a folder where neither
# find_package (qvprotocol_DIR or a prefix path on the build tree) nor pkg-config looks, so that no
# one finds a package there that points at files not yet installed.
set(QV_PACKAGE_STAGE ${CMAKE_CURRENT_BINARY_DIR}/install-files)
set(QV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qvprotocol)
install(EXPORT qvprotocolTargets NAMESPACE qvprotocol:: DESTINATION ${QV_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/qvprotocolConfig.cmake.in
  ${QV_PACKAGE_STAGE}/qvprotocolConfig.cmake INSTALL_DESTINATION ${QV_CMAKE_DIR})
# The major version is the SONAME's: it changes with every change to the layout of an existing
# structure or class, so a program built on N.x runs with any later N.y.
write_basic_package_version_file(${QV_PACKAGE_STAGE}/qvprotocolConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${QV_PACKAGE_STAGE}/qvprotocolConfig.cmake
  ${QV_PACKAGE_STAGE}/qvprotocolConfigVersion.cmake DESTINATION ${QV_CMAKE_DIR})

file(RELATIVE_PATH QV_PC_UP ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/qvprotocol.pc.in ${QV_PACKAGE_STAGE}/qvprotocol.pc @ONLY)
install(FILES ${QV_PACKAGE_STAGE}/qvprotocol.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
