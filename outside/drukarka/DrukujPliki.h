#pragma once
// DRUKUJPLIKI: the print of ready PDF files in one run. This print layer has no printer of its
// own: the files are joined, in the order given, into one PDF named after the title in the
// system's temporary folder, which is opened for the user to print (as every printout of the
// program). Files protected by the period's password are read with it, and the joined file
// is protected by it again.

#include <string>
#include <utility>
#include <vector>

namespace jx {

// pliki: {path, orientation (1 portrait, 2 landscape; each page keeps its own)}. The path of
// the joined file; empty when nothing could be printed (the user is told).
std::string DRUKUJPLIKI(const std::vector<std::pair<std::string, int>>& pliki, const std::string& tytul,
                        const std::string& haslo = {});

static constexpr const char* TEKST_BLEDU_DRUKU_PLIKOW = "Nie udało się przygotować wydruku plików: ";

} // namespace jx
