# Where an installed tree puts things, as Debian does: libraries under the multiarch folder
# (lib/x86_64-linux-gnu), the module and the dialect's extension in a nexar/ folder of it, since
# hosts load them by path.
# Chosen once per build folder (a package's configuration may have cached plain "lib" before);
# a value given with -D afterwards stays.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT NEXAR_LIBDIR_CHOSEN)
    set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH
        "Object code libraries (lib/<multiarch>)" FORCE)
    set(NEXAR_LIBDIR_CHOSEN ON CACHE INTERNAL "")
endif()
include(GNUInstallDirs)
set(NEXAR_INSTALL_MODULEDIR "${CMAKE_INSTALL_LIBDIR}/nexar")
set(NEXAR_INSTALL_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/nexar-expedicao")
# The tools find the module beside the libraries, wherever the tree is unpacked.
file(RELATIVE_PATH NEXAR_BIN_TO_MODULEDIR "/${CMAKE_INSTALL_BINDIR}" "/${NEXAR_INSTALL_MODULEDIR}")
