// A stand-in for the separate annual-settlement program, built for the tests only (never
// installed, never under the real program's name). It appends the arguments it got, one
// per line, to the file named by JX_ZASTEPCZY_ZAPIS, then acts as the real one would on
// the exchange files:
//   -f root -pdf file.pdf statement.pit   reads the statement and writes the PDF (after a
//                                          pause, so a caller that does not wait misses it)
//   -f root -jxuid uid -jxwimie ...       saves a new statement <root>/<year>/Kelvarno/<uid>.pit
//                                          (the year from JX_ZASTEPCZY_ROK)
//   -f root statement.pit                  opens the statement and saves it again, changed now
// "-d" first is accepted and ignored.

#include "assets/Kelvarno.h"
#include "assets/PlikWymianyRozliczenia.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace jx;
using namespace jx::podstawy;

namespace {

std::string teraz()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char bufor[32];
    std::strftime(bufor, sizeof bufor, "%Y-%m-%d %H:%M:%S", &tm);
    return bufor;
}

Wartosc zestawienie(const std::string& klucz, const std::string& opis, const std::string& imie,
                    const std::string& nazwisko)
{
    auto naglowek = std::make_shared<YQZestawFormularzy>();
    naglowek->dataModyfikacji = teraz();
    naglowek->dataUtworzenia = naglowek->dataModyfikacji.substr(0, 10);
    YQBinEksport dane;
    for (const Wartosc& w : {Wartosc("Wersja"), Wartosc(25), Wartosc(""), Wartosc(klucz), Wartosc(""), Wartosc(opis),
                             Wartosc(""), Wartosc(""), Wartosc(imie), Wartosc(nazwisko)})
        dane.Zapisz(w);
    return Wartosc(Tablica{Wartosc(ObiektPtr(naglowek)), dane.Dane()});
}

} // namespace

int main(int argc, char* argv[])
{
    std::vector<std::string> a(argv + 1, argv + argc);
    if (const char* zapis = std::getenv("JX_ZASTEPCZY_ZAPIS")) {
        std::ofstream wy(zapis, std::ios::app);
        for (const auto& s : a)
            wy << s << '\n';
        wy << "--\n";
    }
    std::size_t i = 0;
    if (i < a.size() && a[i] == "-d") ++i;
    if (i + 1 >= a.size() || a[i] != "-f") return 2;
    const std::filesystem::path korzen = a[i + 1];
    i += 2;
    if (i < a.size() && a[i] == "-pdf") {
        if (i + 2 >= a.size()) return 2;
        const std::string pdf = a[i + 1];
        const Wartosc info = Kelvarno::WczytajInformacjeOZestawieniu(a[i + 2]);
        if (info.pusta()) return 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // A whole one-page PDF, as the program writes, with the statement named in a comment.
        std::string tresc = "%PDF-1.4\n% Zestawienie: " + Kelvarno::ZInfoZestawieniaInformacja(info) + "\n";
        const char* obiekty[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"};
        std::vector<std::size_t> polozenia;
        for (std::size_t n = 0; n < 3; ++n) {
            polozenia.push_back(tresc.size());
            tresc += std::to_string(n + 1) + " 0 obj\n" + obiekty[n] + "\nendobj\n";
        }
        const std::size_t xref = tresc.size();
        tresc += "xref\n0 4\n0000000000 65535 f \n";
        for (const std::size_t p : polozenia) {
            char wpis[32];
            std::snprintf(wpis, sizeof wpis, "%010zu 00000 n \n", p);
            tresc += wpis;
        }
        tresc += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        std::ofstream wy(pdf, std::ios::binary | std::ios::trunc);
        wy << tresc;
        std::puts("OK");
        return 0;
    }
    if (i < a.size() && a[i] == "-jxuid") {
        std::map<std::string, std::string> para;
        for (; i + 1 < a.size(); i += 2)
            para[a[i]] = a[i + 1];
        const char* rok = std::getenv("JX_ZASTEPCZY_ROK");
        if (rok == nullptr) return 2;
        const std::string uid = para["-jxuid"];
        const std::string klucz = uid.size() >= 19 ? uid.substr(uid.size() - 19) : uid;
        const std::filesystem::path folder = korzen / rok / "Kelvarno";
        std::filesystem::create_directories(folder);
        const bool zapisano =
            zapiszPlikWymiany(folder / (klucz + ".pit"),
                              zestawienie(klucz, "PIT-36 " + std::string(rok), para["-jxwimie"], para["-jxwnazwisko"]));
        return zapisano ? 0 : 4;
    }
    if (i + 1 == a.size()) {
        const std::optional<Wartosc> v = czytajPlikWymiany(a[i]);
        if (!v || !v->jestTablica() || v->tablica()->empty() || !(*v->tablica())[0].jestObiektem()) return 3;
        auto* naglowek = dynamic_cast<YQZestawFormularzy*>((*v->tablica())[0].obiekt().get());
        if (naglowek == nullptr) return 3;
        naglowek->dataModyfikacji = teraz();
        return zapiszPlikWymiany(a[i], *v) ? 0 : 4;
    }
    return 0;
}
