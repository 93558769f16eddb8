# Writes the pages' catalogs (FOLDER/CODE.txt, one per language) into one
# C++ source, OUTPUT, as raw string literals: the program carries its
# texts and reads no file for them.  English comes first, the language the
# others fall back to.
#
#   cmake -DFOLDER=server/languages -DOUTPUT=page_catalogs.cc -P embed_catalogs.cmake
cmake_minimum_required(VERSION 3.20)
set(delimiter "catalog")
file(GLOB catalogs ${FOLDER}/*.txt)
list(SORT catalogs)
set(english ${FOLDER}/en.txt)
if(NOT english IN_LIST catalogs)
  message(FATAL_ERROR "embed_catalogs: ${english}: no English catalog, which every language falls back to")
endif()
list(REMOVE_ITEM catalogs ${english})
list(PREPEND catalogs ${english})

set(source "// Made by server/embed_catalogs.cmake from server/languages/*.txt: edit those.\n")
string(APPEND source "#include \"server/page_catalog.h\"\n\nnamespace server {\n\n")
string(APPEND source "const EmbeddedCatalog EmbeddedCatalogs[] = {\n")
list(LENGTH catalogs count)
foreach(catalog ${catalogs})
  get_filename_component(code ${catalog} NAME_WE)
  if(NOT code MATCHES "^[a-z][a-z][a-z]?$")
    message(FATAL_ERROR "embed_catalogs: ${catalog}: the name is not a language's code (two or three small letters)")
  endif()
  file(READ ${catalog} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "embed_catalogs: ${catalog}: holds the literal's end )${delimiter}\"")
  endif()
  string(APPEND source "    {\"${code}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
string(APPEND source "};\n\nconst std::size_t EmbeddedCatalogCount = ${count};\n\n}  // namespace server\n")
file(WRITE ${OUTPUT} "${source}")
