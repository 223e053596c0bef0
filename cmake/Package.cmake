# The Debian package: cpack --config <build>/CPackConfig.cmake (scripts/package) makes
# drainfall_<version>_<arch>.deb from what `cmake --install` lays out, under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drainfall)
set(CPACK_PACKAGE_VENDOR "The Drainfall developers")
set(DRAINFALL_MAINTAINER "The Drainfall developers <developers@drainfall.org>"
    CACHE STRING "Maintainer of the Debian package, as 'Name <address>'")
set(CPACK_PACKAGE_CONTACT "${DRAINFALL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut the pool, drain the balls, keep the fish in the water")
# The long description, in lines that fit the package tools' 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "A casual puzzle game: a pool of water seen from above, bounded by fences."
       "Drag a straight line between two points of its border; the side without"
       "the fish drains and its balls fall into a cup that adds, multiplies or"
       "divides its count into your score. Keep every fish in the water.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The shared libraries' packages are read from the binary by dpkg-shlibdeps; the font, which
# the game opens by path at run time, is the one dependency no tool can see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-noto-core")

include(CPack)
