#include "Okno.h"

#include "HistoriaZmian.h"
#include "MenuGlowne.h"
#include "Nowosci.h"
#include "OknaPomocy.h"
#include "OknoEdycjiNotatek.h"
#include "PasekNarzedzi.h"
#include "PierwszyStart.h"
#include "PowiadomienieOAktualizacjach.h"
#include "PowiadomienieOArchiwum.h"
#include "ZmianaMagazynu.h"

#include "Firma.h"
#include "Instrukcja.h"
#include "Komunikaty.h"
#include "Opcje.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "ZmiennePubliczne.h"
#include "accounting/Ewidencje.h"
#include "accounting/FunkcjeKsiegowe.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPainter>
#include <QRadialGradient>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>

#include <cxxabi.h>
#include <fstream>
#include <sstream>

namespace jx::shell {

namespace {

using Z = ZmiennePubliczne;

// The picture the MDI desktop shows when the program folder has no Pulpit.bmp.
QPixmap wbudowanaBitmapa()
{
    QPixmap obraz(859, 486);
    QPainter p(&obraz);
    QLinearGradient tlo(0, 0, 0, obraz.height());
    tlo.setColorAt(0.0, QColor(0x5d, 0x7a, 0x99));
    tlo.setColorAt(1.0, QColor(0x2f, 0x44, 0x5c));
    p.fillRect(obraz.rect(), tlo);
    QRadialGradient blask(obraz.width() * 0.7, obraz.height() * 0.25, obraz.width() * 0.6);
    blask.setColorAt(0.0, QColor(255, 255, 255, 46));
    blask.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(obraz.rect(), blask);
    return obraz;
}

// A runtime colour number holds red in its lowest byte, then green, then blue.
QColor kolorZLiczby(double liczba)
{
    const auto n = static_cast<unsigned long>(liczba);
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF), static_cast<int>((n >> 16) & 0xFF));
}

std::string tekstZmiennej(const char* nazwa) { return Z::pobierz(nazwa).jakoTekst(); }

} // namespace

// --- texts ---

std::string tytulOkna(const std::string& nazwaProgramu, const std::string& uzytkownik, const std::string& firma)
{
    std::string tytul = nazwaProgramu;
    if (!ALLTRIM(uzytkownik).empty()) tytul += " użytkownik " + ALLTRIM(uzytkownik);
    return tytul + " dla firmy " + ALLTRIM(firma);
}

std::string tekstOkresu(const std::string& nazwaMiesiaca, int rok)
{
    return LEFT(ALLTRIM(nazwaMiesiaca), 3) + " '" + RIGHT(std::to_string(rok), 2);
}

std::string tekstNotatek(const std::string& notatki)
{
    QString tekst = QString::fromUtf8(notatki.data(), static_cast<qsizetype>(notatki.size()));
    if (tekst.trimmed().isEmpty()) return "Brak";
    if (tekst.size() > 15) tekst = tekst.left(15) + "...";
    // One line on the toolbar: a line break of the notes shows as a blank.
    tekst.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    return tekst.toStdString();
}

std::string biezacyOkres()
{
    const Wartosc miesiace = Z::pobierz("MiesiacE");
    const int miesiac = static_cast<int>(Z::pobierz("MiesiacKsiegowy").liczbaLubZero());
    std::string nazwa;
    if (miesiace.jestTablica() && miesiac >= 1 && static_cast<std::size_t>(miesiac) <= miesiace.dlugosc())
        nazwa = miesiace[static_cast<std::size_t>(miesiac)].jakoTekst();
    return tekstOkresu(nazwa, static_cast<int>(Z::pobierz("RokKsiegowy").liczbaLubZero()));
}

std::string biezacyMagazyn()
{
    const auto f = firma();
    if (!f || !f->gospodarkaMagazynowa.jestLogiczna()) return "";
    return tekstZmiennej("cDomyslnyMagazyn");
}

std::string biezacaEwidencja()
{
    using podstawy::Ewidencje;
    if (!Ewidencje::EwidencjeAktywne) return "";
    return Ewidencje::KrotkiNumer(Wartosc(Ewidencje::PokazNumerEwidencji));
}

std::string zalogowanyUzytkownik()
{
    // The login of the network version answers by name once it exists.
    const auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.maMetodeKlasy("Logowanie", "uzytkownik")) return "";
    return rejestr.wywolaj("Logowanie", "uzytkownik").jakoTekst();
}

std::string nazwaKlasyOkna(const QObject& okno)
{
    const char* surowa = typeid(okno).name();
    int stan = 0;
    char* czytelna = abi::__cxa_demangle(surowa, nullptr, nullptr, &stan);
    std::string nazwa = (stan == 0 && czytelna != nullptr) ? czytelna : surowa;
    std::free(czytelna);
    const auto koniec = nazwa.rfind("::");
    return koniec == std::string::npos ? nazwa : nazwa.substr(koniec + 2);
}

// --- the window ---

Okno::Okno(bool utworzTeraz, const std::string& kolorTla) : GlowneOkno(opcje() ? opcje()->interfejs() : "MDI")
{
    lPokazanoPowiadomienieDotyczaceDokumentowNiezaksiegowanych = false;
    if (!tdi()) ustawTlo(kolorTla);
    setTitle(tekstZmiennej("NazwaProgramu"));
    const QScreen* ekran = QGuiApplication::primaryScreen();
    resize(rozmiarPoczatkowy(ekran != nullptr ? ekran->availableGeometry().size() : QSize()));
    // Room for the functional menu's captions and their keys.
    nSzerokoscPanelu = 290;
    if (utworzTeraz) create();
    drawingArea()->installEventFilter(this);
}

Okno::~Okno() = default;

QSize Okno::rozmiarPoczatkowy(QSize ekran)
{
    QSize rozmiar(1100, 720);
    // Room for the window manager's title and borders on a small screen.
    if (ekran.isValid()) rozmiar = rozmiar.boundedTo(ekran - QSize(40, 60));
    return rozmiar;
}

QRect Okno::dopasujDoEkranu(const QRect& okno, const QRect& dostepny, const QMargins& ramka)
{
    if (!dostepny.isValid() || !okno.isValid()) return okno;
    const QRect wnetrze = dostepny.marginsRemoved(ramka);
    QRect wynik(okno.topLeft(), okno.size().boundedTo(wnetrze.size()));
    if (wynik.right() > wnetrze.right()) wynik.moveRight(wnetrze.right());
    if (wynik.bottom() > wnetrze.bottom()) wynik.moveBottom(wnetrze.bottom());
    if (wynik.left() < wnetrze.left()) wynik.moveLeft(wnetrze.left());
    if (wynik.top() < wnetrze.top()) wynik.moveTop(wnetrze.top());
    return wynik;
}

Okno* Okno::instancja() { return dynamic_cast<Okno*>(GlowneOkno::instancja()); }

void Okno::ustawTlo(const std::string& kolorTla)
{
    const auto o = opcje();
    const bool ciemny = o && o->wartosc("darkMode").jakoLogiczna();
    if (!ALLTRIM(kolorTla).empty() && o && o->liczba("trybMenu") == 2) {
        kolorTla_ = kolorZLiczby(VAL(kolorTla));
    } else if (ciemny) {
        kolorTla_ = QColor(45, 45, 45);
    } else {
        const QString plik = "Biblioteki/Grafika/Pulpit.bmp";
        if (QFileInfo::exists(plik)) tlo_.load(plik);
        if (tlo_.isNull()) tlo_ = wbudowanaBitmapa();
    }
    if (auto* mdi = qobject_cast<QMdiArea*>(drawingArea())) {
        mdi->setBackground(kolorTla_.isValid() ? QBrush(kolorTla_) : QBrush(QColor(0x2f, 0x44, 0x5c)));
        mdi->viewport()->installEventFilter(this);
    }
}

void Okno::Create()
{
    create();
}

namespace {
constexpr const char* SEKCJA_OKNA = "Okno glowne";
constexpr const char* KLUCZ_STANU = "Stan";
} // namespace

Okno& Okno::Show()
{
    // Qt's own record of the window keeps its normal place and size beside the maximised
    // flag, and puts a window whose screen is gone back on a screen that exists.
    if (!Ustawienia::katalog().empty() && !isVisible()) {
        const std::string stan = Ustawienia::ini("Ustawienia", false)->get(SEKCJA_OKNA, KLUCZ_STANU);
        if (!stan.empty()) restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(stan)));
        dopasujDoSwojegoEkranu();
    }
    show();
    pokazane_ = true;
    return *this;
}

void Okno::dopasujDoSwojegoEkranu()
{
    // A place saved on a larger screen (or one since made smaller) comes back whole on the
    // screen the window opens on; a maximised window keeps its state over the fitted place.
    const QRect miejsce = geometry();
    const QScreen* ekran = QGuiApplication::screenAt(miejsce.center());
    if (ekran == nullptr) ekran = screen();
    if (ekran == nullptr) ekran = QGuiApplication::primaryScreen();
    if (ekran == nullptr) return;
    // The frame of a window not shown yet is not known: a title bar and borders of the
    // usual size are left room for.
    const QRect dopasowane = dopasujDoEkranu(miejsce, ekran->availableGeometry(), QMargins(8, 32, 8, 8));
    if (dopasowane == miejsce) return;
    const Qt::WindowStates stan = windowState();
    if (stan & (Qt::WindowMaximized | Qt::WindowFullScreen))
        setWindowState(stan & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    setGeometry(dopasowane);
    if (stan != windowState()) setWindowState(stan);
}

void Okno::zapiszStan() const
{
    // The window is hidden by the time the program ends: what it was when the user last saw
    // it is stored, once it has been shown at all.
    if (Ustawienia::katalog().empty() || !pokazane_) return;
    const auto ini = Ustawienia::ini("Ustawienia", true);
    // A settings file that cannot be read is never saved over: named, with what it means.
    if (!ini->odmowa().empty()) {
        POWIADOMIENIE(ini->odmowa() + "\r\n\r\nNie zapisano położenia i wielkości okna. Przy następnym "
                                      "uruchomieniu okno będzie tam, gdzie było poprzednio.");
        return;
    }
    ini->update(SEKCJA_OKNA, KLUCZ_STANU, saveGeometry().toBase64().toStdString());
    // Told, not dropped: the next start shows the window where it was before.
    if (!ini->save())
        POWIADOMIENIE("Nie można zapisać położenia i wielkości okna w pliku ustawień \"" + ini->sciezka() +
                      "\". Przy następnym uruchomieniu okno będzie tam, gdzie było poprzednio.");
}

void Okno::Destroy()
{
    zakoncz();
}

void Okno::Aktualizuj()
{
    setTitle(tytulOkna(tekstZmiennej("NazwaProgramu"), zalogowanyUzytkownik(), tekstZmiennej("FirmaPelna")));
    if (oToolbar == nullptr) {
        zaladujPasekNarzedzi();
        return;
    }
    const std::pair<QLabel*, std::string> pary[] = {
        {oOkres, biezacyOkres()}, {oMagazyn, biezacyMagazyn()}, {oEwidencja, biezacaEwidencja()}};
    QAction* const akcje[] = {nullptr, akcjaMagazynu_, akcjaEwidencji_};
    bool zmiana = false;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [statyka, tekst] = pary[i];
        if (statyka->text().toStdString() == tekst) continue;
        ustawStatyke(statyka, akcje[i], tekst);
        zmiana = true;
    }
    if (zmiana) ulozPasek();
}

Okno& Okno::ustawNotatki()
{
    const OdczytNotatek notatki = wczytajNotatki();
    if (oNotatki != nullptr) {
        // Notes that cannot be read are not shown as "Brak": the reason is at hand.
        oNotatki->setText(QString::fromStdString(notatki.wczytano ? tekstNotatek(notatki.tekst) : "Nieczytelne"));
        oNotatki->setToolTip(QString::fromStdString(notatki.blad));
        oNotatki->adjustSize();
    }
    return *this;
}

bool Okno::drawingAreaResize(Rozmiar, Rozmiar nowy)
{
    if (nowy.wysokosc <= 60) return false;
    // A change of the display scale gives the toolbar another button size: build it anew.
    if (oToolbar != nullptr && std::abs(rozmiarPrzycisku() - oToolbar->height()) > 5) zaladujPasekNarzedzi();
    return true;
}

void Okno::setInputFocus()
{
    if (tdi()) {
        auto* zakladki = qobject_cast<QTabWidget*>(drawingArea());
        QWidget* przod = zakladki != nullptr ? zakladki->currentWidget() : nullptr;
        // The window in front, not the scrolled page that holds it.
        if (auto* strona = qobject_cast<QScrollArea*>(przod); strona != nullptr && strona->widget() != nullptr)
            przod = strona->widget();
        if (przod != nullptr) {
            if (auto* przegladarka = przod->findChild<QAbstractItemView*>())
                przegladarka->setFocus();
            else
                przod->setFocus();
            return;
        }
    }
    // In the MDI interface Qt gives the focus back to the active window by itself.
}

bool Okno::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    auto* mdi = qobject_cast<QMdiArea*>(drawingArea());
    if (mdi != nullptr && obiekt == mdi->viewport() && zdarzenie->type() == QEvent::Paint && !tlo_.isNull()) {
        // The desktop picture covers the whole area, cut at the edges rather than stretched.
        // Scaled once per size: windows dragged over the desktop repaint it often.
        const QSize obszar = mdi->viewport()->size();
        if (tloWSkali_.isNull() || rozmiarTla_ != obszar) {
            tloWSkali_ = tlo_.scaled(obszar, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            rozmiarTla_ = obszar;
        }
        QPainter p(mdi->viewport());
        p.drawPixmap((obszar.width() - tloWSkali_.width()) / 2, (obszar.height() - tloWSkali_.height()) / 2, tloWSkali_);
        return true;
    }
    if (obiekt == drawingArea() && zdarzenie->type() == QEvent::Resize) {
        const auto* r = static_cast<QResizeEvent*>(zdarzenie);
        drawingAreaResize({r->oldSize().width(), r->oldSize().height()}, {r->size().width(), r->size().height()});
    }
    return GlowneOkno::eventFilter(obiekt, zdarzenie);
}

void Okno::changeEvent(QEvent* zdarzenie)
{
    GlowneOkno::changeEvent(zdarzenie);
    if (zdarzenie->type() == QEvent::ActivationChange && isActiveWindow()) setInputFocus();
}

// --- GOkno ---

namespace {

class OknoObiekt : public Obiekt {
public:
    explicit OknoObiekt(Okno* okno) : okno_(okno) {}
    std::string nazwaKlasy() const override { return "Okno"; }
    Wartosc wyslij(std::string_view metoda, Argumenty a) override
    {
        const std::string m = UPPER(std::string(metoda));
        Okno* o = okno_.data();
        if (o == nullptr) return Wartosc();
        if (m == "ILOSCOKIEN") return Wartosc(o->IloscOkien());
        if (m == "AKTUALIZUJ") o->Aktualizuj();
        else if (m == "USTAWNOTATKI") o->ustawNotatki();
        else if (m == "ZAMKNIJOKNA") return Wartosc(o->ZamknijOkna());
        else if (m == "KASKADUJ") o->Kaskaduj();
        else if (m == "ULOZOBOKSIEBIE") o->ulozObokSiebie();
        else if (m == "MINIMALIZUJOKNA") o->MinimalizujOkna();
        else if (m == "SHOWMENU") o->ShowMenu();
        else if (m == "HIDEMENU") o->HideMenu();
        else if (m == "BARCODE") o->barcode(argument(a, 0).jakoTekst());
        else if (m == "ZMIENUWZGLEDNIENIEDOKUMENTOW") o->zmienUwzglednienieDokumentow();
        else if (m == "ZALADUJPASEKNARZEDZI") o->zaladujPasekNarzedzi();
        else if (m == "SHOW") o->Show();
        else if (m == "CREATE") o->Create();
        else if (m == "ZAKONCZ") o->close();
        else return Obiekt::wyslij(metoda, a);
        return Wartosc(shared_from_this());
    }

private:
    QPointer<Okno> okno_;
};

} // namespace

Wartosc obiektOkna(Okno* okno) { return Wartosc(ObiektPtr(std::make_shared<OknoObiekt>(okno))); }

void zarejestrujOkno()
{
    RejestrKlas::instancja().zarejestruj("Okno");
    zarejestrujPasekNarzedzi();
    HistoriaZmian::zarejestrujKlase();
    Nowosci::zarejestrujKlase();
    OknoPomocy::zarejestruj();
    OknoEdycjiNotatek::zarejestrujKlase();
    ZmianaMagazynu::zarejestruj();
    Instrukcja::ustawTematOkna(&tematOknaNaWierzchu);
    PowiadomienieOAktualizacjach::zarejestrujKlase();
    PowiadomienieOArchiwum::zarejestrujKlase();
    PierwszyStart::zarejestrujKlase();
    podstawy::Ewidencje::zarejestrujKlase();
    podstawy::FunkcjeKsiegowe::zarejestrujKlase();
}

Okno* utworzGOkno(const std::string& kolorTla)
{
    auto* okno = new Okno(false, kolorTla);
    Z::ustaw("GOkno", obiektOkna(okno));
    okno->Create();
    // The company of the accounting year, once the main flow has settled the year.
    if (!tekstZmiennej("KatalogDanych").empty()) WybierzTaFirme();
    okno->Aktualizuj();
    return okno;
}

void zniszczGOkno()
{
    if (Okno* o = Okno::instancja()) {
        o->zapiszStan();
        o->Destroy();
        delete o;
    }
    Z::ustaw("GOkno", Wartosc());
}

} // namespace jx::shell
