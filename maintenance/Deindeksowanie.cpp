#include "Deindeksowanie.h"

#include "Bitmapa.h"
#include "Komunikaty.h"
#include "OknoOczekiwania.h"
#include "Opcje.h"
#include "RejestrKlas.h"
#include "Zakonczenie.h"
#include "Zdarzenia.h"
#include "years/DaneRoczne.h"

#include <QApplication>
#include <QPushButton>

#include <atomic>

namespace jx {

namespace {

std::atomic<int> uruchomienia_{0};

bool saOkna() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// OKNOOCZEKIWANIA():new(title, text, 153): a wait window without a cancel button.
std::unique_ptr<OknoOczekiwania> oknoOczekiwania(const char* tytul, const char* tekst)
{
    if (!saOkna()) return nullptr;
    auto okno = std::make_unique<OknoOczekiwania>(tekst);
    okno->setWindowTitle(QString::fromUtf8(tytul));
    okno->setWindowIcon(Bitmapa::ikona(153));
    okno->przyciskAnuluj()->hide();
    okno->show();
    return okno;
}

void zamknij(std::unique_ptr<OknoOczekiwania>& okno)
{
    if (!okno) return;
    okno->destroy();
    okno.reset();
}

} // namespace

std::shared_ptr<Deindeksowanie> Deindeksowanie::nowe(bool lWymus)
{
    ++uruchomienia_;
    auto run = std::make_shared<Deindeksowanie>();
    run->Init(lWymus);
    return run;
}

int Deindeksowanie::ileUruchomien() { return uruchomienia_; }
void Deindeksowanie::resetuj() { uruchomienia_ = 0; }

void Deindeksowanie::Init(bool lWymus)
{
    lAutomatycznaArchiwizacja = true;
    if (WersjaSieciowa()) return;
    aLata = podstawy::DaneRoczne::dostepneLata();
    nLata = static_cast<int>(aLata.size());

    oOkno = oknoOczekiwania("Zamykanie bazy danych", "Przygotowanie bazy danych do zamknięcia");
    UsuwaniePlikowIndeksowych();
    zamknij(oOkno);

    const auto opcjeProgramu = opcje();
    auto opcja = [&](const char* nazwa) { return opcjeProgramu && opcjeProgramu->wartosc(nazwa).jakoLogiczna(); };
    if (!opcja("ArchiwumNaKoncu") && !lWymus) return;

    if (opcja("ArchiwumAutomatyczne") || lWymus) {
        oOkno = oknoOczekiwania("Wykonywanie automatycznego archiwum programu", "Przygotowanie bazy danych do zamknięcia");
        // A program that ends on an error leaves its data unarchived.
        if (poziomBledu() == 0) AutomatycznaArchiwizacja(true, 0);
        zamknij(oOkno);
        return;
    }

    const Wartosc ostatnie = opcjeProgramu->wartosc("ArchiwumOstatnie");
    const bool brak = !ostatnie.jestData() || ostatnie.data().pusta();
    const std::string pierwsza = brak ? std::string("Nie można ustalić kiedy było wykonywane ostatnie archiwum.")
                                      : "Ostatnie archiwum było wykonane w dniu " + DTOC(ostatnie.data()) + ".";
    if (!PYTANIE(pierwsza + "\r\n\r\nCzy chcesz teraz wykonać kopię bezpieczeństwa?")) return;
    // The manual backup (BackUp():new()), by name: the safekeeping classes sit above this run.
    auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.istnieje("BackUp")) return;
    if (const ObiektPtr kopia = rejestr.utworz("BackUp")) kopia->wyslij("wykonaj", {});
}

void Deindeksowanie::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("Deindeksowanie", [](Argumenty a) -> ObiektPtr {
        return nowe(!a.empty() && a[0].jestLogiczna() && a[0].jakoLogiczna());
    });
}

} // namespace jx
