# Unity builds: each target's sources are compiled a few at a time as one translation unit, so
# the Qt, standard and GoogleTest headers are parsed once for the group instead of once a file
# (parsing is most of a file's compile time here). JX_JEDNOSTKI_ZBIORCZE=OFF compiles file by file.
#
# Files listed below are compiled on their own: their file-local helpers share a name with
# another file's of the same target, or they need what a file before them would change, or
# (KontrolaDanych, CzytanieKursu) joining them would regroup the files after them into units whose
# members clash.
set(JX_OSOBNE_JEDNOSTKI
  podstawy/parties/KontrolaDanych.cpp
  podstawy/vat/CzytanieKursu.cpp
)

function(jx_osobne_jednostki)
  foreach(plik IN LISTS JX_OSOBNE_JEDNOSTKI)
    set(sciezka "${PROJECT_SOURCE_DIR}/${plik}")
    if(NOT EXISTS "${sciezka}")
      message(FATAL_ERROR "Brak pliku z listy osobnych jednostek: ${plik}")
    endif()
    # The property belongs to the folder whose CMakeLists.txt adds the file to a target: set it
    # in every folder above the file that has one.
    set(foldery "")
    get_filename_component(folder "${sciezka}" DIRECTORY)
    while(NOT folder STREQUAL PROJECT_SOURCE_DIR)
      if(EXISTS "${folder}/CMakeLists.txt")
        list(APPEND foldery "${folder}")
      endif()
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
    set_source_files_properties("${sciezka}" DIRECTORY ${foldery}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# The check of the joined units (scripts/sprawdz_jednostki.py), run by CTest with the tests:
# two member files defining one file-local name or alias, a using at namespace scope that reaches
# a later member, a macro, #undef or pragma a file leaves behind, read through the project
# headers a member includes. Its own test feeds it small files that clash.
function(jx_sprawdzenie_jednostek)
  if(NOT JX_TESTY)
    return()
  endif()
  find_program(JX_PYTHON3 python3 REQUIRED)
  add_test(NAME jednostki_zbiorcze
           COMMAND ${JX_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/sprawdz_jednostki.py ${CMAKE_BINARY_DIR})
  add_test(NAME jednostki_zbiorcze_sprawdzenie
           COMMAND ${JX_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/tests/sprawdz_jednostki_test.py)
endfunction()
