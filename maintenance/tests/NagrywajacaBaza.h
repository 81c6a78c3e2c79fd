#pragma once
// A recording fake of the database layer and of the SQL manager for the maintenance
// steps: a small catalogue given by the test, month copies and SQL tables as the test
// sets them, and every call written down as one line in the order it came.

#include "BladWykonania.h"
#include "Sciezki.h"
#include "WarstwaBazy.h"
#include "Wartosc.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace jx::testy {

struct TabelaKatalogu {
    std::string nazwa;
    bool tymczasowa = false;
    bool pojedyncza = false;
};

class WpisKataloguTestu : public Obiekt {
public:
    explicit WpisKataloguTestu(TabelaKatalogu t) : t_(std::move(t)) {}
    std::string nazwaKlasy() const override { return "XDLTableEntry"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        const std::string m = wielkieLitery(metoda);
        if (m == "NAME") return t_.nazwa;
        if (m == "ISTEMPORARYTABLE") return t_.tymczasowa;
        if (m == "ISSINGLETABLE") return t_.pojedyncza;
        return {};
    }

private:
    TabelaKatalogu t_;
};

inline std::string tekst(const Wartosc& w)
{
    if (w.jestNil()) return "NIL";
    if (w.jestLogiczna()) return w.jakoLogiczna() ? ".T." : ".F.";
    if (w.jestObiektem()) return w.obiekt()->wyslij("name", {}).jakoTekst();
    if (w.jestTablica()) {
        std::string t = "{";
        for (const Wartosc& e : *w.tablica()) t += (t.size() > 1 ? "," : "") + tekst(e);
        return t + "}";
    }
    return w.jakoTekst();
}

class NagrywajacaBaza : public WarstwaBazy {
public:
    std::vector<TabelaKatalogu> katalog;
    std::set<std::string> pliki;      // paths of existing data files, as the steps build them
    std::set<std::string> tabeleSql;  // tables that XDLISSQLTABLE answers true for
    std::string bladXql;              // a native statement that contains this text fails
    bool bladIndeksow = false;        // every index build fails (as on a full disk)
    std::vector<std::string> wywolania;

    Wartosc XDLTABLES() override
    {
        Tablica t;
        for (const auto& k : katalog) t.push_back(Wartosc(ObiektPtr(std::make_shared<WpisKataloguTestu>(k))));
        return t;
    }
    bool XDLISSINGLETABLE(const std::string& nazwa) override
    {
        return std::any_of(katalog.begin(), katalog.end(),
                           [&](const TabelaKatalogu& k) { return k.nazwa == nazwa && k.pojedyncza; });
    }
    bool XDLISSQLTABLE(const std::string& nazwa) override { return tabeleSql.count(nazwa) > 0; }
    void XDLREGISTERCREATELAZY(const std::string& n) override { wywolania.push_back("XDLREGISTERCREATELAZY " + n); }
    void XDLSTRUCTUREUPDATE(const std::string& n, const Wartosc& drugi, bool trzeci) override
    {
        wywolania.push_back("XDLSTRUCTUREUPDATE " + n + " " + tekst(drugi) + " " + (trzeci ? ".T." : ".F."));
    }
    bool XDLCREATEINDEXES(const std::string& s, const Wartosc& wpis, bool pierwszy, bool cicho, bool piaty) override
    {
        wywolania.push_back("XDLCREATEINDEXES " + s + " " + tekst(wpis) + " " + (pierwszy ? ".T." : ".F.") + " " +
                            (cicho ? ".T." : ".F.") + " " + (piaty ? ".T." : ".F."));
        return !bladIndeksow;
    }
    std::string DBESETDEFAULT() override { return "DBFNTX"; }
    std::string DBCOMPONENTDATAEXT(const std::string& silnik) override { return silnik == "DBFNTX" ? "DBF" : "?"; }
    bool FILE(const std::string& sciezka) override { return pliki.count(sciezka) > 0; }
    void XQL(const std::string& t) override
    {
        wywolania.push_back("XQL " + t);
        if (!bladXql.empty() && t.find(bladXql) != std::string::npos) throw BladWykonania("Invalid object name");
    }
    void XQLCLOSE() override { wywolania.push_back("XQLCLOSE"); }
};

// The SQL manager as the steps see it, answering from its members and writing down every
// call into the same list as the database layer.
class NagrywajacyMenedzerSql : public Obiekt {
public:
    explicit NagrywajacyMenedzerSql(NagrywajacaBaza& baza) : baza_(baza) {}
    std::string nazwaKlasy() const override { return "SQLMANAGER"; }

    bool skonfigurowany = false;
    std::string bladPolaczenia;
    TablicaPtr allTables = std::make_shared<Tablica>();
    TablicaPtr aTable = std::make_shared<Tablica>();

    Wartosc wyslij(std::string_view metoda, Argumenty a) override
    {
        const std::string m(metoda);
        if (m == "isSqlConfigured") return skonfigurowany;
        if (m == "allTables") return Wartosc(allTables);
        if (m == "aTable") return Wartosc(aTable);
        std::string linia = "oSqlManager:" + m + "(";
        for (std::size_t i = 0; i < a.size(); ++i) linia += (i ? "," : "") + tekst(a[i]);
        baza_.wywolania.push_back(linia + ")");
        if (m == "updateSQL" && a.size() > 1)
            for (const Wartosc& n : *a[1].tablica()) baza_.tabeleSql.insert(n.jakoTekst());
        if (m == "Connect") return bladPolaczenia;
        return {};
    }

private:
    NagrywajacaBaza& baza_;
};

} // namespace jx::testy
