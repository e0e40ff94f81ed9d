# The method exponent tables (data/basis/*.tsv) become string constants of the
# core library, so the program looks up no data file at run time.
file(GLOB DEZODUVO_BASIS_TABLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/basis/*.tsv)
set(DEZODUVO_BASIS_TABLE_ENTRIES "")
foreach(table ${DEZODUVO_BASIS_TABLES})
  get_filename_component(stem ${table} NAME_WE)
  string(TOUPPER ${stem} method)
  file(READ ${table} text)
  string(APPEND DEZODUVO_BASIS_TABLE_ENTRIES "    {\"${method}\", R\"tsv(${text})tsv\"},\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/basis_table_text.cpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/basis_table_text.cpp @ONLY)
target_sources(dezoduvo_core PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/basis_table_text.cpp)
install(FILES ${DEZODUVO_BASIS_TABLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/dezoduvo/basis)
