# The window's catalogs: i18n/lanorix_<language>.ts, compiled to .qm next to the program (where
# it looks in a build tree) and installed to share/lanorix/translations.
#
#   cmake --build <dir> --target lanorix_update_catalogs
# brings the catalogs up to date with the program's texts: the resource table (through
# catalogtexts) and the Qt backend's own. New texts come in unfinished, for a translator.
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(LANORIX_LANGUAGES de zh_TW)
set(LANORIX_CATALOG_DIR ${CMAKE_BINARY_DIR}/translations)

add_executable(catalogtexts tools/catalogtexts/catalogtexts.cpp)
target_link_libraries(catalogtexts PRIVATE lanorix_res)
target_include_directories(catalogtexts PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(catalogtexts PROPERTIES AUTOMOC OFF)

set(LANORIX_RESOURCE_TEXTS ${CMAKE_BINARY_DIR}/generated/ResourceTexts.cpp)
add_custom_command(
  OUTPUT ${LANORIX_RESOURCE_TEXTS}
  COMMAND catalogtexts ${LANORIX_RESOURCE_TEXTS}
  DEPENDS catalogtexts
  COMMENT "Listing the resource table's texts for the catalogs"
  VERBATIM)

# What lupdate reads: the generated list and the Qt backend, whose few texts of its own go
# through QCoreApplication::translate.
file(GLOB LANORIX_QT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/qt/*.cpp)
set(LANORIX_CATALOG_SOURCES ${LANORIX_RESOURCE_TEXTS} ${LANORIX_QT_SOURCES})

set(LANORIX_CATALOGS "")
set(LANORIX_QM_FILES "")
foreach(language IN LISTS LANORIX_LANGUAGES)
  set(ts ${CMAKE_SOURCE_DIR}/i18n/lanorix_${language}.ts)
  set(qm ${LANORIX_CATALOG_DIR}/lanorix_${language}.qm)
  add_custom_command(
    OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LANORIX_CATALOG_DIR}
    COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
    DEPENDS ${ts}
    COMMENT "Compiling the ${language} catalog"
    VERBATIM)
  list(APPEND LANORIX_CATALOGS ${ts})
  list(APPEND LANORIX_QM_FILES ${qm})
endforeach()
add_custom_target(lanorix_translations ALL DEPENDS ${LANORIX_QM_FILES} ${LANORIX_RESOURCE_TEXTS})
add_dependencies(lanorix lanorix_translations)

add_custom_target(lanorix_update_catalogs
  COMMAND Qt6::lupdate -silent -locations none -no-obsolete ${LANORIX_CATALOG_SOURCES}
          -ts ${LANORIX_CATALOGS}
  DEPENDS ${LANORIX_RESOURCE_TEXTS}
  COMMENT "Bringing the catalogs up to date with the program's texts"
  VERBATIM)

install(FILES ${LANORIX_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/lanorix/translations
        COMPONENT window)

if(LANORIX_TESTS)
  # Fails when a text of the program is missing from a catalog or a catalog entry is
  # unfinished or empty.
  add_test(NAME i18n.catalogs_complete
    COMMAND ${CMAKE_COMMAND} -DLUPDATE=$<TARGET_FILE:Qt6::lupdate>
            "-DSOURCES=${LANORIX_CATALOG_SOURCES}" "-DCATALOGS=${LANORIX_CATALOGS}"
            -DWORK=${CMAKE_BINARY_DIR}/i18n-check
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckCatalogs.cmake)
  # ... and refuses what it must: a text missing from the catalog, an unfinished entry and an
  # empty one, each named.
  add_test(NAME i18n.check_refuses
    COMMAND ${CMAKE_COMMAND} -DLUPDATE=$<TARGET_FILE:Qt6::lupdate>
            -DSOURCES=${CMAKE_SOURCE_DIR}/tests/i18n/texts.cpp
            -DCATALOGS=${CMAKE_SOURCE_DIR}/tests/i18n/incomplete.ts
            -DWORK=${CMAKE_BINARY_DIR}/i18n-check-refuses
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckCatalogs.cmake)
  set_tests_properties(i18n.check_refuses PROPERTIES PASS_REGULAR_EXPRESSION
    "\"Missing from the catalog\".*\"Left unfinished\".*\"Translated empty\".*not complete")
  # The widget tests read the compiled catalogs.
  if(TARGET lanorix_qt_tests)
    add_dependencies(lanorix_qt_tests lanorix_translations)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/qt/translations_qt_test.cpp
      DIRECTORY ${CMAKE_SOURCE_DIR}/tests
      PROPERTIES COMPILE_DEFINITIONS "LANORIX_CATALOG_DIR=\"${LANORIX_CATALOG_DIR}\"")
  endif()
endif()
