# `cpack -G DEB` in a Release build makes the Debian packages from the install rules: lanorix
# (the window) and lanorix-cli (the command line and the agent, nothing of the desktop), the
# first depending on the second. The library dependencies are computed (dpkg-shlibdeps, from
# dpkg-dev).
set(CPACK_PACKAGE_NAME lanorix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lanorix developers")
set(CPACK_PACKAGE_CONTACT "${LANORIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find and configure device servers on the local network")
set(CPACK_PACKAGE_HOMEPAGE_URL "${LANORIX_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli window)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME lanorix-cli)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME lanorix)
# The Traditional Chinese window needs a font with its characters; without one it shows boxes.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
    "lanorix-cli (= ${PROJECT_VERSION}), fonts-wqy-microhei | fonts-noto-cjk | fonts-arphic-uming")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LANORIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform: without it a Wayland desktop runs the program through XWayland, drawn
# at a whole scale and stretched (blurred) at a fractional one. Qt's own catalogs translate the
# buttons of message boxes and the file and print dialogs.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
# Applies lib/sysctl.d/30-lanorix.conf on install (the system does from the next start on).
set(CPACK_DEBIAN_CLI_PACKAGE_CONTROL_EXTRA ${LANORIX_PACKAGING_DIR}/debian/postinst)
# Files 0644 and directories 0755 whatever the builder's umask; control files as dpkg wants.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The extended description; CPack indents it and marks the blank line for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Lanorix finds the small embedded network devices (device servers) on the local
network segment with one UDP broadcast and lists them: name or model, IP
address, subnet mask, gateway, MAC address and firmware version. It can give
the selected devices a new IP configuration or MAC address, restart them,
switch them into firmware-update mode or open their web page.

The device protocol carries the device password in clear text; use it only
on a segment you trust.")

# lanorix-cli's own extended description; lanorix takes the one above.
set(CPACK_DEBIAN_CLI_DESCRIPTION "\
The subcommands of Lanorix (scan, watch, diff, set-ip, set-mac, reset,
firmware-mode, plan, apply) as lanorix-cli, which needs no desktop, and the
agent that reports one segment's devices to an MQTT broker.

The device protocol carries the device password in clear text; use it only
on a segment you trust.")
set(CPACK_GENERATOR DEB)
include(CPack)
