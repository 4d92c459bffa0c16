# The Debian package (scripts/package runs cpack). Its dependencies come from
# the shared libraries the programs link (dpkg-shlibdeps), so they name the
# Debian 12 packages the build was made against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME taviron-configurator)
set(CPACK_PACKAGE_VENDOR "Taviron Configurator maintainers")
set(CPACK_PACKAGE_CONTACT "Taviron Configurator maintainers <maintainers@taviron.example>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration and service tool of Taviron tracking terminals")
set(CPACK_PACKAGE_DESCRIPTION
  "Reads and writes the configuration of a Taviron vehicle tracking terminal\n"
  "(GLONASS/GPS receiver and GSM modem) over a serial port, follows its log,\n"
  "runs its factory self-test, talks to its modem and navigation receiver,\n"
  "calibrates its ADC and fuel sensor and loads new firmware.\n"
  ".\n"
  "This package holds the desktop program taviron-config, the command-line\n"
  "tool taviron-cli for scripted provisioning, and taviron-sim, a simulated\n"
  "terminal on a pseudo-terminal for trying everything without hardware.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its window-system plugins at run time, so no linked library names
# them; without them the desktop program cannot open a window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's own texts (the standard buttons "Да", "Нет", "Отмена", the file
# dialogs) in the user's language; without them they stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
