// What this layer writes, an independent reader (Debian's python3-dbfread) reads the same.

#include "ObszarRoboczy.h"
#include "PomocTabel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace jx;
using jx::testy::TymczasowyKorzen;
namespace fs = std::filesystem;

namespace {

std::string uruchom(const std::string& polecenie)
{
    std::string wynik;
    FILE* f = ::popen(polecenie.c_str(), "r");
    if (!f) return wynik;
    char bufor[4096];
    std::size_t n;
    while ((n = std::fread(bufor, 1, sizeof bufor, f)) > 0)
        wynik.append(bufor, n);
    ::pclose(f);
    return wynik;
}

} // namespace

TEST(NiezaleznyCzytnik, ReadsEveryTypePolishTextsAndMemosAsWritten)
{
    ASSERT_TRUE(fs::exists("/usr/bin/python3") &&
                uruchom("/usr/bin/python3 -c 'import dbfread; print(1)' 2>/dev/null") == "1\n")
        << "python3-dbfread (scripts/install-deps.sh) is needed";
    TymczasowyKorzen k;
    const fs::path p = k.korzen / "WSZYSTKO.DBF";
    TabelaDbf::utworz(p, testy::polaWszystkichTypow());
    struct Wiersz {
        std::string nazwa;
        double kwota;
        Data data;
        bool jest;
        std::string opis;
        int ile;
        double wsp;
        bool usuniety;
    };
    const Wiersz wiersze[] = {
        {"Zażółć gęślą jaźń", 1234.56, Data(2024, 12, 31), true, "Źdźbło\r\nłódź ĄĘÓŚŁŻŹĆŃ", 42, 0.125, false},
        {"usunięty", 1, Data(2020, 1, 1), false, "nie widać", 1, 0, true},
        {"", -0.01, Data(), false, "", -7, -3.5, false},
        {"Krótki", 0, Data(1999, 2, 28), true, std::string(2000, 'a') + "ż", 2147483647, 99.999, false},
    };
    {
        PulaZbiorow& pula = PulaZbiorow::biezaca();
        const int n = pula.otworz(p);
        ObszarRoboczy& o = *pula.obszar(n);
        for (const auto& w : wiersze) {
            o.dopisz();
            o.ustawPole("NAZWA", Wartosc(w.nazwa));
            o.ustawPole("KWOTA", Wartosc(w.kwota));
            o.ustawPole("DATA", Wartosc(w.data));
            o.ustawPole("JEST", Wartosc(w.jest));
            o.ustawPole("OPIS", Wartosc(w.opis));
            o.ustawPole("ILE", Wartosc(w.ile));
            o.ustawPole("WSP", Wartosc(w.wsp));
            if (w.usuniety) o.usun();
            o.odblokujRekordy();
        }
        pula.zamknij(n);
    }
    // One line per record: fields joined by '|', memo line ends shown as \r and \n.
    const std::string skrypt = "import dbfread, sys\n"
                               "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                               "print(t.encoding)\n"
                               "for r in t:\n"
                               "    v = []\n"
                               "    for k in ['NAZWA','KWOTA','DATA','JEST','OPIS','ILE','WSP']:\n"
                               "        x = r[k]\n"
                               "        if k == 'DATA': x = x.isoformat() if x else ''\n"
                               "        elif k in ('KWOTA','WSP'): x = '%.3f' % x\n"
                               "        elif k == 'OPIS': x = (x or '').replace('\\r','\\\\r').replace('\\n','\\\\n')\n"
                               "        v.append(str(x))\n"
                               "    print('|'.join(v))\n";
    testy::zapiszPlik(k.korzen / "czytaj.py", skrypt);
    const std::string wynik = uruchom("/usr/bin/python3 " + (k.korzen / "czytaj.py").string() + " " + p.string());

    std::ostringstream oczekiwany;
    oczekiwany << "cp852\n";
    for (const auto& w : wiersze) {
        if (w.usuniety) continue;
        std::string opis = w.opis;
        for (std::size_t i = 0; (i = opis.find_first_of("\r\n", i)) != std::string::npos; i += 2)
            opis.replace(i, 1, opis[i] == '\r' ? "\\r" : "\\n");
        char kwota[64], wsp[64];
        std::snprintf(kwota, sizeof kwota, "%.3f", w.kwota);
        std::snprintf(wsp, sizeof wsp, "%.3f", w.wsp);
        oczekiwany << w.nazwa << '|' << kwota << '|' << w.data.iso() << '|' << (w.jest ? "True" : "False") << '|'
                   << opis << '|' << w.ile << '|' << wsp << '\n';
    }
    EXPECT_EQ(wynik, oczekiwany.str());
}
