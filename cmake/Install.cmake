# The installed tree and the Debian package made of it.
set(nexar_tools nexar-report nexar-sql nexar-demo-host nexar-contracts nexar-report-dump)

set_target_properties(${nexar_tools} PROPERTIES INSTALL_RPATH "$ORIGIN/${NEXAR_BIN_TO_MODULEDIR}")
install(TARGETS ${nexar_tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS nexar_expedicao nexar_oracle_sqlite
    LIBRARY DESTINATION ${NEXAR_INSTALL_MODULEDIR})

# The host's header, found by a host's build through CMake or pkg-config.
add_library(nexar_module_header INTERFACE)
target_include_directories(nexar_module_header INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set_target_properties(nexar_module_header PROPERTIES EXPORT_NAME module)
install(TARGETS nexar_module_header EXPORT NexarExpedicaoTargets)
install(FILES include/nexar_module.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

include(CMakePackageConfigHelpers)
set(nexar_cmakedir "${CMAKE_INSTALL_LIBDIR}/cmake/NexarExpedicao")
install(EXPORT NexarExpedicaoTargets NAMESPACE Nexar:: DESTINATION ${nexar_cmakedir})
configure_package_config_file(cmake/NexarExpedicaoConfig.cmake.in
    ${PROJECT_BINARY_DIR}/NexarExpedicaoConfig.cmake
    INSTALL_DESTINATION ${nexar_cmakedir}
    PATH_VARS NEXAR_INSTALL_MODULEDIR CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/NexarExpedicaoConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/NexarExpedicaoConfig.cmake
    ${PROJECT_BINARY_DIR}/NexarExpedicaoConfigVersion.cmake DESTINATION ${nexar_cmakedir})

# pkg-config paths are taken from the file's own place, so the tree may move.
file(RELATIVE_PATH nexar_pc_to_prefix "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
configure_file(cmake/nexar-expedicao.pc.in ${PROJECT_BINARY_DIR}/nexar-expedicao.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/nexar-expedicao.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES README.md docs/ARCHITECTURE.md DESTINATION ${NEXAR_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nexar-expedicao)
set(CPACK_PACKAGE_VENDOR "Nexar")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shipping conference report module of the Nexar ERP")
set(CPACK_PACKAGE_DESCRIPTION
    "The report module the Nexar ERP loads as a shared library: the shipping conference report "
    "(Conferencia de Expedicao), analytic and synthetic, to a preview window, a printer or a PDF, "
    "on the ERP's Oracle database through ODBC. With the command-line report runner "
    "(nexar-report), the SQL console and generator of the embedded ERP stand-in database "
    "(nexar-sql), a demo ERP host (nexar-demo-host), the contract listing (nexar-contracts), the "
    "layout dump (nexar-report-dump), the host header, and the Oracle dialect as a SQLite "
    "extension for SQLite data sources.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Nexar ERP report team <relatorios@nexar.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layouts name Arial and Tahoma, printed in Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libsqliteodbc")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
