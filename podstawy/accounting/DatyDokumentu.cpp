// The dates of an accounting document and its booking period: which of the row's dates
// counts for each purpose, with the company's options, and the change stamp of the documents.

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"

#include <QTime>

#include <mutex>

namespace jx::podstawy {

namespace {

Data dataKolumny(std::string_view kolumna)
{
    return wiersz::pole(kolumna).jakoData();
}

// The year of the booking date as entered: ROK_KS, else ROK, when present and not empty;
// else the context's year, else the accounting year.
int rokWprowadzony(FunkcjeKsiegowe::Kontekst kontekst)
{
    for (const char* kolumna : {"ROK_KS", "ROK"})
        if (const auto rok = wiersz::jesliJest(kolumna); rok && !rok->pusta())
            return static_cast<int>(rok->liczbaLubZero());
    return kontekst ? *kontekst : wiersz::rokKsiegowy();
}

// The year of the booking period: the context's year, else ROK_KS, else ROK when the table
// has them (whatever their value), else the accounting year.
int rokOkresu(FunkcjeKsiegowe::Kontekst kontekst)
{
    if (kontekst) return *kontekst;
    for (const char* kolumna : {"ROK_KS", "ROK"})
        if (const auto rok = wiersz::jesliJest(kolumna)) return static_cast<int>(rok->liczbaLubZero());
    return wiersz::rokKsiegowy();
}

struct Znacznik {
    std::mutex blokada;
    std::string cDataOstatniejModyfikacji;
};

Znacznik& znacznik()
{
    static Znacznik z;
    return z;
}

std::string teraz()
{
    return DTOC(Data::dzis()) + " " + QTime::currentTime().toString("hh:mm:ss").toStdString();
}

} // namespace

bool FunkcjeKsiegowe::OkresKsiegowaniaPKPiRZDatyDokumentu(Kontekst kontekst)
{
    const int rok = rokOkresu(kontekst);
    if (wiersz::pole("KSIEGA").jakoLiczba() <= 9) return false;
    if (rok < wiersz::rokKsiegowy()) return wiersz::czlonFirmy("KPiRwedlugDatyDokumentuWczesniej").jakoLogiczna();
    return wiersz::czlonFirmy("KPiRwedlugDatyDokumentu").jakoLogiczna();
}

bool FunkcjeKsiegowe::wedlugDatyDokumentu(Kontekst kontekst)
{
    return dataKolumny("DATA_ZDAR").pusta() && OkresKsiegowaniaPKPiRZDatyDokumentu(kontekst);
}

Data FunkcjeKsiegowe::dataKsiegowania(Kontekst kontekst)
{
    if (wedlugDatyDokumentu(kontekst)) return dataKolumny("DATA");
    return dataKsiegowaniaWprowadzona(kontekst);
}

int FunkcjeKsiegowe::dzienKsiegowania(Kontekst kontekst)
{
    if (wedlugDatyDokumentu(kontekst)) return dataKolumny("DATA").dzien();
    return static_cast<int>(wiersz::pole("DZIEN").liczbaLubZero());
}

int FunkcjeKsiegowe::miesiacKsiegowania(Kontekst kontekst)
{
    if (wedlugDatyDokumentu(kontekst)) return dataKolumny("DATA").miesiac();
    return static_cast<int>(wiersz::pole("MIES_KS").liczbaLubZero());
}

int FunkcjeKsiegowe::rokKsiegowania(Kontekst kontekst)
{
    if (wedlugDatyDokumentu(kontekst)) return dataKolumny("DATA").rok();
    return rokOkresu(kontekst);
}

Data FunkcjeKsiegowe::dataKsiegowaniaWprowadzona(Kontekst kontekst)
{
    const int rok = rokWprowadzony(kontekst);
    const int miesiac = static_cast<int>(wiersz::pole("MIES_KS").liczbaLubZero());
    const int dzien = static_cast<int>(wiersz::pole("DZIEN").liczbaLubZero());
    // Year 0, month 0 or a day beyond the month is no date.
    if (rok < 1 || rok > 9999) return {};
    return Data(rok, miesiac, dzien);
}

Data FunkcjeKsiegowe::dataZdarzeniaGospodarczego(Kontekst kontekst)
{
    const Data zdarzenie = dataKolumny("DATA_ZDAR");
    return zdarzenie.pusta() ? dataKsiegowaniaWprowadzona(kontekst) : zdarzenie;
}

Data FunkcjeKsiegowe::dataUzyskaniaPrzychodu(Kontekst kontekst)
{
    switch (static_cast<int>(wiersz::czlonFirmy("dataUzyskaniaPrzychodu").liczbaLubZero())) {
    case 0:
        return dataZdarzeniaGospodarczego(kontekst);
    case 2:
        return dataKsiegowania(kontekst);
    default:
        return dataKolumny("DATA");
    }
}

Data FunkcjeKsiegowe::dataSprzedazy()
{
    for (const char* kolumna : {"DATA_SPRZ", "DATA_DOST"})
        if (const Data d = dataKolumny(kolumna); !d.pusta()) return d;
    return dataKolumny("DATA_OTRZ");
}

namespace {

// The sale date the VAT sales register shows: the event date when the company says so.
Data dataSprzedazyWedlugFirmy()
{
    if (wiersz::czlonFirmy("dataSprzedazy").liczbaLubZero() == 1) return FunkcjeKsiegowe::dataZdarzeniaGospodarczego();
    return FunkcjeKsiegowe::dataSprzedazy();
}

} // namespace

std::optional<Data> FunkcjeKsiegowe::dataSprzedazyDlaEwidencjiSprzedazyVAT(bool wymus)
{
    if (const Data d = dataKolumny("DATA_SPRZ"); !d.pusta()) return d;
    if (wymus || uwzgledniajWEwidencjiVATSprzedazy()) return dataSprzedazyWedlugFirmy();
    return std::nullopt;
}

std::string FunkcjeKsiegowe::dataSprzedazyDlaIndeksowania(bool wymus)
{
    // Documents outside the register sort after every dated one.
    if (!wymus && !uwzgledniajWEwidencjiVATSprzedazy()) return "99999999";
    return dataSprzedazyWedlugFirmy().dtos();
}

Data FunkcjeKsiegowe::dataObowiazkuPodatkowego()
{
    if (uwzgledniajWEwidencjiVATSprzedazy())
        if (const Data dostawa = dataKolumny("DATA_DOST"); !dostawa.pusta()) return dostawa;
    return dataKolumny("DATA_OTRZ");
}

Data FunkcjeKsiegowe::dataOtrzymania()
{
    return dataKolumny("DATA_OTRZ");
}

Data FunkcjeKsiegowe::dataWplywu()
{
    return dataOtrzymania();
}

std::optional<Data> FunkcjeKsiegowe::dataOtrzymaniaDlaEwidencjiSprzedazyVAT()
{
    const Data d = dataKolumny("DATA_OTRZ");
    if (d.pusta()) return std::nullopt;
    return d;
}

void FunkcjeKsiegowe::zmianaWDokumentachKsiegowych(const std::string&)
{
    const std::string chwila = teraz();
    std::lock_guard lock(znacznik().blokada);
    znacznik().cDataOstatniejModyfikacji = chwila;
}

std::string FunkcjeKsiegowe::dataOstatniejModyfikacji()
{
    std::lock_guard lock(znacznik().blokada);
    auto& z = znacznik();
    if (z.cDataOstatniejModyfikacji.empty()) z.cDataOstatniejModyfikacji = teraz();
    return z.cDataOstatniejModyfikacji;
}

void FunkcjeKsiegowe::resetuj()
{
    std::lock_guard lock(znacznik().blokada);
    znacznik().cDataOstatniejModyfikacji.clear();
}

} // namespace jx::podstawy
