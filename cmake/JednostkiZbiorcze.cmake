# Unity builds: each target's sources are compiled a few at a time as one translation unit, so
# the Qt, standard and GoogleTest headers are parsed once for the group instead of once a file
# (parsing is most of a file's compile time here). JX_JEDNOSTKI_ZBIORCZE=OFF compiles file by file.
#
# Files listed below are compiled on their own: their file-local helpers share a name with
# another file's of the same target, or they need what a file before them would change.
set(JX_OSOBNE_JEDNOSTKI
  closing/DeklaracjeZUS.cpp
  closing/Dostarczanie.cpp
  closing/PlikiJpkOkresu.cpp
  closing/tests/OpcjeZakonczOkresTest.cpp
  company/EdycjaRoku.cpp
  company/EdycjaStawekRyczaltu.cpp
  company/OpcjeNumeracji.cpp
  company/ZapisEdycjiFirmy.cpp
  company/tests/EdycjaFirmyTest.cpp
  company/tests/EdycjaRokuTest.cpp
  company/tests/EdycjaStawekRyczaltuTest.cpp
  company/tests/OsobyUprawnioneTest.cpp
  company/tests/PlanStawekVATTest.cpp
  company/tests/SkalaPodatkowaTest.cpp
  finders/WyszukajDokument.cpp
  maintenance/Indeksowanie.cpp
  maintenance/PrzywracanieStanowMagazynowych.cpp
  outside/formularz/FormularzePit.cpp
  outside/funkcje/Dokumenty.cpp
  outside/funkcje/tests/IndeksyTabelTest.cpp
  outside/funkcje/tests/KatalogTest.cpp
  outside/place/Kedu.cpp
  outside/rdzen/Plan.cpp
  outside/rdzen/SkrotyKlawiszowe.cpp
  outside/rdzen/Ustawienia.cpp
  outside/runtime/RejestrKlas.cpp
  outside/runtime/tests/FunkcjeWyrazenTest.cpp
  outside/runtime/tests/LiczbyTest.cpp
  partners/lists/PlanWspolnikow.cpp
  partners/tests/OknoOkresowZwolnieniaWspolnikaTest.cpp
  partners/tests/SkladkiWspolnikaTest.cpp
  partners/tests/UdzialyWspolnikowTest.cpp
  partners/zus/OknoOkresowZwolnieniaWspolnika.cpp
  podstawy/accounting/KsiegowanieAutomatyczne.cpp
  podstawy/accounting/OznaczeniaVAT.cpp
  podstawy/accounting/RodzajDokumentu.cpp
  podstawy/accounting/SprawdzDuplikat.cpp
  podstawy/accounting/tests/RodzajDokumentuTest.cpp
  podstawy/accounting/tests/WartosciKsiegoweTest.cpp
  podstawy/assets/DataZakonczeniaAmortyzacji.cpp
  podstawy/assets/FunkcjeSrodkowTrwalych.cpp
  podstawy/assets/KalendarzAmortyzacji.cpp
  podstawy/assets/Przeliczenie.cpp
  podstawy/parties/PodmiotyKontrahenta.cpp
  podstawy/parties/Pole.cpp
  podstawy/parties/WyszukiwanieKontrahenta.cpp
  podstawy/parties/tests/DaneKontrahentaTest.cpp
  podstawy/parties/tests/ParsowanieKrajuTest.cpp
  podstawy/parties/tests/PoleTest.cpp
  podstawy/settlements/BlokPolaR.cpp
  podstawy/settlements/FunkcjeRozliczenia.cpp
  podstawy/settlements/Terminarz.cpp
  podstawy/settlements/TerminyZaplat.cpp
  podstawy/vat/RejestracjaStawekVAT.cpp
  podstawy/vat/Waluta.cpp
  podstawy/vat/tests/KursyTest.cpp
  podstawy/vat/tests/OpisyStawekVATTest.cpp
  podstawy/vat/tests/PobieranieKursowTest.cpp
  podstawy/vat/tests/RejestracjaStawekVATTest.cpp
  podstawy/warehouse/CenyOstatnie.cpp
  podstawy/warehouse/KorektyDokumentow.cpp
  podstawy/warehouse/NumeryFakturDokumentu.cpp
  podstawy/warehouse/PowiazaniaDokumentow.cpp
  podstawy/warehouse/RejestracjaPeryferii.cpp
  podstawy/warehouse/Stany.cpp
  podstawy/warehouse/TekstyMagazynu.cpp
  podstawy/warehouse/Towar.cpp
  podstawy/warehouse/WartosciZamowien.cpp
  podstawy/warehouse/ZalacznikiDokumentow.cpp
  podstawy/warehouse/tests/CenyPreferowaneTest.cpp
  podstawy/warehouse/tests/FunkcjeMagazynuTest.cpp
  podstawy/warehouse/tests/KluczeDokumentowTest.cpp
  podstawy/warehouse/tests/KorektyDokumentowTest.cpp
  podstawy/warehouse/tests/MarzeTest.cpp
  podstawy/warehouse/tests/NumeryFakturDokumentuTest.cpp
  podstawy/warehouse/tests/PowiazaniaDokumentowTest.cpp
  podstawy/warehouse/tests/SchematyKsiegowaniaTest.cpp
  podstawy/warehouse/tests/StanyTest.cpp
  podstawy/warehouse/tests/StawkiDokumentuTest.cpp
  podstawy/warehouse/tests/TekstyMagazynuTest.cpp
  podstawy/warehouse/tests/WartosciDokumentuTest.cpp
  podstawy/warehouse/tests/WartosciPozycjiTest.cpp
  podstawy/warehouse/tests/WartosciZamowienTest.cpp
  podstawy/years/NRS.cpp
  podstawy/years/Wspolnik.cpp
  safekeeping/BackDown.cpp
  safekeeping/Biuro.cpp
  safekeeping/tests/ArchiwumWChmurzeTest.cpp
  safekeeping/tests/BiuroTest.cpp
  shell/Katalogi.cpp
  shell/OknoEdycjiPaskaNarzedzi.cpp
  shell/PowiadomienieOAktualizacjach.cpp
  shell/PowiadomienieOArchiwum.cpp
  shell/Program.cpp
  shell/PrzebiegGlowny.cpp
  shell/Sasiedzi.cpp
  shell/ikony/RysunkiKreatorow.cpp
  shell/tests/KatalogiTest.cpp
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
