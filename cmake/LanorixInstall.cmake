# What `cmake --install` puts into the prefix: the programs (lanorix, lanorix-cli), the desktop
# entry, AppStream metainfo, icons in the hicolor theme, the man page, the JSON Schemas of the
# machine output (share/lanorix/schemas), shell completions for bash, zsh and fish and the
# kernel setting that lets an
# ordinary user's socket have a large receive buffer (lib/sysctl.d: read from /usr only). Nothing for testing: no simulator,
# probes, drivers, static libraries or headers.
include(GNUInstallDirs)

set(LANORIX_HOMEPAGE "https://lanorix.example.org")
set(LANORIX_MAINTAINER "Lanorix developers <lanorix@example.org>")
set(LANORIX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(LANORIX_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(LANORIX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
# Debian's place for the copyright and changelog: /usr/share/doc/<package>/.
set(LANORIX_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/lanorix)

# Dates in the forms the man page and the Debian changelog want.
string(REPLACE "-" ";" _lanorix_date "${LANORIX_RELEASE_DATE}")
list(GET _lanorix_date 0 _lanorix_year)
list(GET _lanorix_date 1 _lanorix_month)
list(GET _lanorix_date 2 _lanorix_day)
set(_lanorix_month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR _lanorix_month_index "${_lanorix_month} - 1")
list(GET _lanorix_month_names ${_lanorix_month_index} _lanorix_month_name)
# RFC 2822 wants the weekday too; CMake's string(TIMESTAMP) cannot parse a date, so it is
# reckoned here (Zeller's congruence, 0 = Saturday).
set(_lanorix_m ${_lanorix_month})
set(_lanorix_y ${_lanorix_year})
if(_lanorix_m LESS 3)
  math(EXPR _lanorix_m "${_lanorix_m} + 12")
  math(EXPR _lanorix_y "${_lanorix_y} - 1")
endif()
math(EXPR _lanorix_weekday_index
     "(${_lanorix_day} + (13 * (${_lanorix_m} + 1)) / 5 + ${_lanorix_y} % 100 + (${_lanorix_y} % 100) / 4 + (${_lanorix_y} / 100) / 4 + 5 * (${_lanorix_y} / 100)) % 7")
set(_lanorix_weekday_names Sat Sun Mon Tue Wed Thu Fri)
list(GET _lanorix_weekday_names ${_lanorix_weekday_index} _lanorix_weekday)
math(EXPR _lanorix_day_number "${_lanorix_day} + 0")
set(LANORIX_RELEASE_DATE_RFC2822
    "${_lanorix_weekday}, ${_lanorix_day_number} ${_lanorix_month_name} ${_lanorix_year} 00:00:00 +0000")

configure_file(${LANORIX_PACKAGING_DIR}/${LANORIX_APP_ID}.metainfo.xml.in
               ${LANORIX_GENERATED_DIR}/${LANORIX_APP_ID}.metainfo.xml @ONLY)
# The man page's OPTIONS come from the command line's table (tools/manpage), as --help's do.
add_custom_command(
  OUTPUT ${LANORIX_GENERATED_DIR}/lanorix.1
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:lanorix_manpage>
          -DTEMPLATE=${LANORIX_PACKAGING_DIR}/lanorix.1.in -DOUTPUT=${LANORIX_GENERATED_DIR}/lanorix.1
          -DPROJECT_VERSION=${PROJECT_VERSION} -DLANORIX_RELEASE_DATE=${LANORIX_RELEASE_DATE}
          -P ${CMAKE_SOURCE_DIR}/cmake/MakeManPage.cmake
  DEPENDS lanorix_manpage ${LANORIX_PACKAGING_DIR}/lanorix.1.in
          ${CMAKE_SOURCE_DIR}/cmake/MakeManPage.cmake
  COMMENT "Writing the man page"
  VERBATIM)
add_custom_target(lanorix_man_page ALL DEPENDS ${LANORIX_GENERATED_DIR}/lanorix.1)
configure_file(${LANORIX_PACKAGING_DIR}/changelog.in ${LANORIX_GENERATED_DIR}/changelog @ONLY)

# The man page and the changelog go out compressed, as Debian wants them (-n: no name or
# time stamp inside, so the same sources give the same bytes).
find_program(LANORIX_GZIP gzip)
set(LANORIX_MAN_PAGE ${LANORIX_GENERATED_DIR}/lanorix.1)
set(LANORIX_CHANGELOG ${LANORIX_GENERATED_DIR}/changelog)
if(LANORIX_GZIP)
  foreach(file lanorix.1 changelog)
    add_custom_command(
      OUTPUT ${LANORIX_GENERATED_DIR}/${file}.gz
      COMMAND ${LANORIX_GZIP} -9nc ${file} > ${file}.gz
      DEPENDS ${LANORIX_GENERATED_DIR}/${file}
      WORKING_DIRECTORY ${LANORIX_GENERATED_DIR}
      COMMENT "Compressing ${file}"
      VERBATIM)
  endforeach()
  add_custom_target(lanorix_install_data ALL
    DEPENDS ${LANORIX_GENERATED_DIR}/lanorix.1.gz ${LANORIX_GENERATED_DIR}/changelog.gz)
  set(LANORIX_MAN_PAGE ${LANORIX_GENERATED_DIR}/lanorix.1.gz)
  set(LANORIX_CHANGELOG ${LANORIX_GENERATED_DIR}/changelog.gz)
endif()

# Two packages: lanorix-cli (component cli: the command line and the agent, without the
# desktop) and lanorix (component window: the window and its desktop data), which needs the
# first. Each carries its own copyright and changelog, as Debian wants.
install(TARGETS lanorix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
# The one page serves both programs, each package its own name for it.
get_filename_component(_lanorix_man_name ${LANORIX_MAN_PAGE} NAME)
string(REPLACE "lanorix." "lanorix-cli." _lanorix_cli_man_name ${_lanorix_man_name})
install(FILES ${LANORIX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli
        RENAME ${_lanorix_cli_man_name})
install(FILES ${LANORIX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT window)
# Not CMAKE_INSTALL_LIBDIR: the system looks in lib/sysctl.d whatever the architecture.
install(FILES ${LANORIX_PACKAGING_DIR}/30-lanorix.conf DESTINATION lib/sysctl.d COMPONENT cli)
install(FILES ${LANORIX_PACKAGING_DIR}/copyright ${LANORIX_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lanorix-cli COMPONENT cli)
# The agent as a system service, one instance per /etc/lanorix/NAME.conf; an example of one.
install(FILES ${LANORIX_PACKAGING_DIR}/lanorix-agent@.service DESTINATION lib/systemd/system
        COMPONENT cli)
install(FILES ${LANORIX_PACKAGING_DIR}/agent.conf.example
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lanorix-cli/examples COMPONENT cli)

install(TARGETS lanorix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT window)
install(FILES ${LANORIX_PACKAGING_DIR}/${LANORIX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
install(FILES ${LANORIX_GENERATED_DIR}/${LANORIX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
foreach(size ${LANORIX_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/src/res/images/hicolor/app_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${LANORIX_APP_ID}.png COMPONENT window)
endforeach()
install(FILES ${LANORIX_PACKAGING_DIR}/copyright ${LANORIX_CHANGELOG} DESTINATION ${LANORIX_DOCDIR}
        COMPONENT window)
# The schemas of the JSON the command line prints, for scripts that check what they read.
file(GLOB LANORIX_SCHEMAS ${LANORIX_PACKAGING_DIR}/schemas/*.schema.json)
install(FILES ${LANORIX_SCHEMAS} DESTINATION ${CMAKE_INSTALL_DATADIR}/lanorix/schemas
        COMPONENT cli)

# Shell completions: the program prints them from its own table of subcommands and options,
# so they are made from the program just built, and go where each shell looks for a package's.
set(LANORIX_COMPLETIONS_DIR ${LANORIX_GENERATED_DIR}/completions)
set(LANORIX_COMPLETION_OUTPUTS "")
set(_lanorix_pairs "bash:lanorix" "zsh:_lanorix" "fish:lanorix.fish")
foreach(pair ${_lanorix_pairs})
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 shell)
  list(GET pair 1 file)
  add_custom_command(
    OUTPUT ${LANORIX_COMPLETIONS_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LANORIX_COMPLETIONS_DIR}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:lanorix-cli> -DSHELL_NAME=${shell}
            -DOUTPUT=${LANORIX_COMPLETIONS_DIR}/${file} -P ${CMAKE_SOURCE_DIR}/cmake/WriteCompletion.cmake
    DEPENDS lanorix-cli ${CMAKE_SOURCE_DIR}/cmake/WriteCompletion.cmake
    COMMENT "Writing the ${shell} completion"
    VERBATIM)
  list(APPEND LANORIX_COMPLETION_OUTPUTS ${LANORIX_COMPLETIONS_DIR}/${file})
endforeach()
add_custom_target(lanorix_completions ALL DEPENDS ${LANORIX_COMPLETION_OUTPUTS})
install(FILES ${LANORIX_COMPLETIONS_DIR}/lanorix
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT cli)
install(FILES ${LANORIX_COMPLETIONS_DIR}/_lanorix
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT cli)
install(FILES ${LANORIX_COMPLETIONS_DIR}/lanorix.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d COMPONENT cli)
