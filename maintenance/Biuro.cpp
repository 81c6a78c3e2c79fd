#include "Biuro.h"

#include "IniFile.h"
#include "Komunikaty.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace jx {

namespace {

std::atomic<int> checkOut_{0};
std::atomic<int> checkIn_{0};
std::atomic<int> informacje_{0};

std::function<void()>& odswiezanie()
{
    static std::function<void()> f;
    return f;
}

std::string tekst(const char* nazwa) { return ZmiennePubliczne::pobierz(nazwa).jakoTekst(); }

bool konczySieSeparatorem(const std::string& t) { return !t.empty() && (t.back() == '/' || t.back() == '\\'); }

std::string zSeparatorem(const std::string& t) { return konczySieSeparatorem(t) ? t : t + "/"; }

bool jestZip(const std::string& zrodlo)
{
    if (zrodlo.size() < 4) return false;
    std::string koniec = zrodlo.substr(zrodlo.size() - 4);
    for (char& c : koniec)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return koniec == ".zip";
}

bool jestFtp(const std::string& zrodlo)
{
    return QString::fromStdString(zrodlo).startsWith("ftp", Qt::CaseInsensitive) ||
           zrodlo.find("://") != std::string::npos;
}

bool maSeparator(const std::string& t) { return t.find_first_of("/\\") != std::string::npos; }

// The company's name from the source's file name: the last part of the path, without ".zip".
std::string nazwaFirmy(const std::string& zrodlo)
{
    std::string t = zrodlo;
    while (konczySieSeparatorem(t)) t.pop_back();
    const auto poz = t.find_last_of("/\\");
    if (poz != std::string::npos) t = t.substr(poz + 1);
    if (jestZip(t)) t.resize(t.size() - 4);
    return t;
}

} // namespace

std::string Biuro::plikUstawienBiura(const std::string& katalogProgramu)
{
    return QDir(QString::fromStdString(katalogProgramu)).filePath("Rdzen/Biuro/Ustawienia/Ustawienia.ini").toStdString();
}

void Biuro::odswiezSciezki()
{
    const std::string program = tekst("KatalogProgramu");
    const std::string zrodlo = tekst("gFirmaZrodlo");
    if (!jestZip(zrodlo)) {
        const std::string korzen = maSeparator(zrodlo) ? zrodlo : program + "/Biuro/" + zrodlo;
        ZmiennePubliczne::ustaw("KatalogKorzenia", zSeparatorem(korzen));
    }

    // The office settings are looked up with the core folder pointed at Rdzen/Biuro; the
    // core folder itself does not change.
    const Wartosc rdzen = ZmiennePubliczne::pobierz("KatalogRdzenia");
    ZmiennePubliczne::ustaw("KatalogRdzenia", program + "/Rdzen/Biuro/");
    std::string biuro = program + "/Biuro";
    bool lokalnaKopia = false;
    const std::string plik = plikUstawienBiura(program);
    if (QFileInfo::exists(QString::fromStdString(plik))) {
        IniFile ustawienia(plik);
        ustawienia.load(plik);
        const std::string zdalny = ustawienia.get("Inne", "ZdalnyKatalogDanych");
        if (ustawienia.get("Inne", "UzywajZdalnegoKatalogu") == "tak" && !zdalny.empty()) biuro = zdalny;
        lokalnaKopia = ustawienia.get("Inne", "PracujNaLokalnejKopiiDanych") == "tak";
    }
    ZmiennePubliczne::ustaw("KatalogRdzenia", rdzen);
    ZmiennePubliczne::ustaw("KatalogBiura", biuro);
    ZmiennePubliczne::ustaw("BiuroNaLokalnejKopiiDanych", lokalnaKopia);
}

void Biuro::checkOut(const std::string& zrodlo, bool mozeBycIstniejacaLokalna)
{
    ++checkOut_;
    (void)mozeBycIstniejacaLokalna; // matters once the data is fetched into a local copy
    const std::string nazwa = nazwaFirmy(zrodlo);
    // A bare "." or ".." would put the data root outside the office folder.
    if (nazwa.empty() || nazwa == "." || nazwa == ".." || jestZip(zrodlo) || jestFtp(zrodlo))
        BLADKRYTYCZNY("Program zatrzymany");
    const std::string program = tekst("KatalogProgramu");
    const std::string korzen = maSeparator(zrodlo) ? zrodlo : program + "/Biuro/" + zrodlo;
    if (!QFileInfo(QString::fromStdString(korzen)).isDir()) BLADKRYTYCZNY("Program zatrzymany");

    ZmiennePubliczne::ustaw("gFirmaZrodlo", zrodlo);
    ZmiennePubliczne::ustaw("KatalogKorzenia", zSeparatorem(korzen));
    ZmiennePubliczne::ustaw("gFirma", nazwa);
    if (odswiezanie()) odswiezanie()();
}

void Biuro::checkIn()
{
    if (ZmiennePubliczne::pobierz("lPominCheckInFirmy").jakoLogiczna()) return;
    ++checkIn_;
}

void Biuro::zachowajInformacje()
{
    if (tekst("gFirma").empty()) return;
    ++informacje_;
}

void Biuro::ustawOdswiezanieSciezek(std::function<void()> odswiez) { odswiezanie() = std::move(odswiez); }

int Biuro::ileCheckOut() { return checkOut_; }
int Biuro::ileCheckIn() { return checkIn_; }
int Biuro::ileZachowanInformacji() { return informacje_; }

void Biuro::resetuj()
{
    checkOut_ = 0;
    checkIn_ = 0;
    informacje_ = 0;
}

} // namespace jx
