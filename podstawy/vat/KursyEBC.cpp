#include "vat/KursyEBC.h"

#include "Diagnostyka.h"
#include "KlientHttp.h"
#include "Tekst.h"

#include <pugixml.hpp>

#include <cstring>
#include <mutex>
#include <optional>

namespace jx::podstawy {

namespace {

struct Wpis {
    std::string kod;
    Data data;
    Dziesietna kurs;
};

struct PamiecEBC {
    std::mutex blokada;
    std::vector<Wpis> wpisy;
};

PamiecEBC& pamiec()
{
    static PamiecEBC p;
    return p;
}

// The element's name without its namespace prefix.
const char* nazwaLokalna(const pugi::xml_node& n)
{
    const char* nazwa = n.name();
    const char* dwukropek = std::strrchr(nazwa, ':');
    return dwukropek ? dwukropek + 1 : nazwa;
}

pugi::xml_node dziecko(const pugi::xml_node& n, const char* nazwa)
{
    for (const pugi::xml_node c : n.children())
        if (std::strcmp(nazwaLokalna(c), nazwa) == 0) return c;
    return {};
}

std::vector<pugi::xml_node> dzieci(const pugi::xml_node& n, const char* nazwa)
{
    std::vector<pugi::xml_node> w;
    for (const pugi::xml_node c : n.children())
        if (std::strcmp(nazwaLokalna(c), nazwa) == 0) w.push_back(c);
    return w;
}

} // namespace

KursyEBC::KursyEBC()
{
    cNazwa = "EBC";
}

std::string KursyEBC::adres()
{
    std::string a = adresSzyfrowany(ustawienieKursow("AdresEBC", "https://data-api.ecb.europa.eu/service/"));
    if (a.empty() || a.back() != '/') a += '/';
    return a;
}

std::string KursyEBC::zapytanie(const std::string& kod, const Data& data)
{
    const Data poczatek(data.rok(), data.miesiac(), 1);
    const Data koniec = std::min(data + 7, Data::dzis());
    return "data/EXR/D." + kod + ".EUR.SP00.A?startPeriod=" + poczatek.iso() + "&endPeriod=" + koniec.iso();
}

void KursyEBC::wyczyscCache()
{
    std::lock_guard lock(pamiec().blokada);
    pamiec().wpisy.clear();
}

TekstPobrany KursyEBC::Url(const std::string& kod, const Data& data, const std::string&)
{
    const std::string a = adres() + zapytanie(kod, data);
    if (Diagnostyka::wlaczona()) Diagnostyka::trace(a);
    const OdpowiedzHttp o = pobierzHttp(a, czasPobieraniaKursow());
    if (!o.odebrana()) {
        if (Diagnostyka::wlaczona()) Diagnostyka::trace("Nie można pobrać " + a);
        return TekstPobrany::blad("Serwis kursów walut nie odpowiada: " + o.blad + ".");
    }
    // The service answers a period without observations with 404 "No results found".
    if (o.kod == 404 && o.tresc.find("No results found") != std::string::npos) return TekstPobrany::zTekstem("");
    if (o.kod != 200)
        return TekstPobrany::blad("Serwis kursów walut odpowiedział kodem " + std::to_string(o.kod) + ".");
    if (o.tresc.empty()) return TekstPobrany::blad("Serwis kursów walut przysłał pustą odpowiedź.");
    return TekstPobrany::zTekstem(o.tresc);
}

OdpowiedzZrodla KursyEBC::Pobierz(const std::string& kodPodany, const Data& data, OknoOczekiwania* okno)
{
    const std::string kod = UPPER(kodPodany);
    {
        std::lock_guard lock(pamiec().blokada);
        for (const auto& w : pamiec().wpisy)
            if (w.kod == kod && w.data == data) {
                if (Diagnostyka::wlaczona()) Diagnostyka::trace("FROM CACHE");
                return OdpowiedzZrodla::zKursem(w.kurs, "");
            }
    }
    const TekstPobrany t = pobierzHTML(kod, data, okno, "", false);
    if (t.rodzaj == TekstPobrany::Rodzaj::Blad) return OdpowiedzZrodla::blad(t.powod);
    if (t.rodzaj == TekstPobrany::Rodzaj::Anulowano || t.tekst.empty()) return OdpowiedzZrodla::brakKursu();

    pugi::xml_document dok;
    const pugi::xml_node korzen =
        dok.load_buffer(t.tekst.data(), t.tekst.size()) ? dok.document_element() : pugi::xml_node();
    if (!korzen || std::strcmp(nazwaLokalna(korzen), "GenericData") != 0)
        return OdpowiedzZrodla::blad("Odpowiedź serwisu kursów EBC jest nieczytelna.");
    std::vector<pugi::xml_node> obserwacje;
    for (const auto& zbior : dzieci(korzen, "DataSet"))
        for (const auto& seria : dzieci(zbior, "Series"))
            for (const auto& obs : dzieci(seria, "Obs"))
                obserwacje.push_back(obs);

    // A day observed twice, or an observation with two values, could be read either way: the
    // answer is refused rather than one of them taken.
    const auto nieczytelna = [](const std::string& szczegol) {
        return OdpowiedzZrodla::blad("Odpowiedź serwisu kursów EBC jest nieczytelna (" + szczegol + ").");
    };
    for (int dni = 0; dni <= 7; ++dni) {
        const std::string dzien = (data - dni).iso();
        std::optional<pugi::xml_node> znaleziona;
        for (const auto& obs : obserwacje) {
            const pugi::xml_node wymiar = dziecko(obs, "ObsDimension");
            const pugi::xml_node wartosc = dziecko(obs, "ObsValue");
            if (!wymiar || !wartosc || dzien != wymiar.attribute("value").value()) continue;
            if (znaleziona) return nieczytelna("obserwacja z dnia " + dzien + " powtórzona");
            for (const char* pole : {"ObsDimension", "ObsValue"})
                if (dzieci(obs, pole).size() > 1) return nieczytelna("pole " + std::string(pole) + " powtórzone");
            znaleziona = obs;
        }
        if (znaleziona) {
            const pugi::xml_node wartosc = dziecko(*znaleziona, "ObsValue");
            const auto k = Dziesietna::zTekstu(ALLTRIM(wartosc.attribute("value").value()));
            if (!k || *k <= Dziesietna(0))
                return OdpowiedzZrodla::blad("Odpowiedź serwisu kursów EBC jest nieczytelna (kurs " +
                                             std::string(wartosc.attribute("value").value()) + ").");
            {
                std::lock_guard lock(pamiec().blokada);
                pamiec().wpisy.push_back({kod, data, *k});
            }
            if (Diagnostyka::wlaczona()) Diagnostyka::trace("TO CACHE");
            return OdpowiedzZrodla::zKursem(*k, "");
        }
    }
    return OdpowiedzZrodla::brakKursu();
}

} // namespace jx::podstawy
