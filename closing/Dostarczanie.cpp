// Delivery of the period's documents: "Drukuj" prints the ticked PDF files, "Zapisz" copies
// the ticked files and the summary (Informacja.txt) into a folder, "Wyślij" mails them. The
// program holds its texts and paths in UTF-8, so no code-page conversion is made.

#include "ZakonczOkres.h"

#include "Diagnostyka.h"
#include "Dokumenty.h"
#include "DrukujPliki.h"
#include "Firma.h"
#include "Komunikaty.h"
#include "Mail.h"
#include "OchronaOkna.h"
#include "OknoEdycjiOpcji.h"
#include "Opcje.h"
#include "Pliki.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "Tekst.h"
#include "WyslijMail.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <array>
#include <cstdio>
#include <filesystem>

namespace jx {

namespace {

using P = PrzegladarkaZakonczeniaOkresu;

// The table starts at zero, so month m stands at m - 1: for m = 3 the entry is "Marzec". wyslij()
// checks that m lies in 1 to 12 before it reads here.
constexpr std::array<const char*, 12> MIESIACE = {"Styczeń",  "Luty",        "Marzec",   "Kwiecień",
                                                  "Maj",      "Czerwiec",    "Lipiec",   "Sierpień",
                                                  "Wrzesień", "Październik", "Listopad", "Grudzień"};

// Gives an empty value both when there are no options at all and when the named option is absent,
// so callers can convert the result without asking first.
Wartosc opcja(const char* nazwa)
{
    const auto o = opcje();
    return o && o->ma(nazwa) ? o->wartosc(nazwa) : Wartosc();
}

std::string zamienWDostarczaniu(std::string tekst, const std::string& co, const std::string& naCo)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again and the loop ends. The searched text must not be empty, because
    // an empty one is found at each position.
    for (std::size_t i = tekst.find(co); i != std::string::npos; i = tekst.find(co, i + naCo.size()))
        tekst.replace(i, co.size(), naCo);
    return tekst;
}

// Ticked rows: ordinary rows with "Załącz" on.
template <class F> void zaznaczone(const P& p, F&& f)
{
    for (std::size_t i = 0; i < p.aArray->size(); ++i) {
        const Wartosc& w = (*p.aArray)[i];
        // Rows are counted from 1 in czyWierszToWpis() and from 0 in the array, so element 0 is
        // asked about as row 1.
        if (!p.czyWierszToWpis(static_cast<int>(i) + 1)) continue;
        // A value of any type other than logical counts as not ticked.
        const Wartosc z = P::element(w, "ZALACZ");
        if (z.jestLogiczna() && z.logiczna()) f(w);
    }
}

// The folder the user chooses, starting in start ("" for none); "" when he cancels.
std::string wybierzKatalog(QWidget* rodzic, const std::string& start)
{
    QFileDialog d(rodzic, QStringLiteral("Wybierz folder"), QString::fromStdString(start));
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setObjectName(QStringLiteral("WyborKataloguZakonczenia"));
    polskieDatyWyboru(d);
    OchronaOkna ochrona(rodzic);
    // Cancelling, an empty selection and a parent window closed while the dialog ran all give the
    // same empty text, which zapisz() takes as the sign to stop.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty() || !ochrona.otwarte()) return {};
    QString k = d.selectedFiles().front();
    // Closing separators are cut so that the path reads the same however it was chosen:
    // "/dane/okres//" becomes "/dane/okres". The last remaining character is kept, so "/" stays as
    // it is.
    while (k.size() > 1 && (k.endsWith('/') || k.endsWith('\\')))
        k.chop(1);
    return k.toStdString();
}

} // namespace

// Returns an empty text when the prefix can be used, otherwise a ready message for the user. The
// two dots are looked for first, then the characters from left to right, and the first hit ends
// the check.
std::string ZakonczOkres::bladPrefiksu(const std::string& prefiks)
{
    const QString t = QString::fromStdString(prefiks);
    if (t.contains(QStringLiteral("..")))
        return "Pole „Prefiks” zawiera „..”, a nazwa pliku nie może go zawierać.";
    // The walk goes by whole code points and not by the 16-bit units of QString, so a character
    // stored as two units is judged and quoted as one.
    for (const char32_t z : t.toUcs4()) {
        const QString znak = QString::fromUcs4(&z, 1);
        const QChar::Category k = QChar::category(z);
        if (k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
            k == QChar::Separator_Paragraph) {
            // These characters cannot be seen in a message, so their code is shown instead: a tab
            // is written as U+0009. The longest code, U+10FFFF, takes 8 characters and the closing
            // zero, which fits in 16.
            char kod[16];
            std::snprintf(kod, sizeof kod, "U+%04X", static_cast<unsigned>(z));
            return std::string("Pole „Prefiks” zawiera znak o kodzie ") + kod + ", którego nazwa pliku nie może zawierać.";
        }
        if (QStringLiteral("/\\<>:\"|?*").contains(znak))
            return "Pole „Prefiks” zawiera znak „" + znak.toStdString() +
                   "”, którego nazwa pliku nie może zawierać (np. „/” oddziela foldery).";
    }
    return {};
}

// Keeps the order of the rows and leaves out those whose PLIK is empty or no text. zapisz() and
// wyslij() share this list; drukuj() walks the rows itself because it also needs the orientation
// of each file.
std::vector<std::string> ZakonczOkres::pliki() const
{
    std::vector<std::string> wynik;
    if (!oPrzegladarka) return wynik;
    zaznaczone(*oPrzegladarka, [&](const Wartosc& w) {
        const Wartosc plik = P::element(w, "PLIK");
        if (plik.jestTekstem() && !plik.tekst().empty()) wynik.push_back(plik.tekst());
    });
    return wynik;
}

void ZakonczOkres::drukuj()
{
    if (!oPrzegladarka) return;
    std::vector<std::pair<std::string, int>> lista;
    zaznaczone(*oPrzegladarka, [&](const Wartosc& w) {
        const Wartosc plik = P::element(w, "PLIK");
        // Ticked files with another ending, such as XML, are passed over here. The comparison is
        // case-sensitive.
        if (plik.jestTekstem() && QString::fromStdString(plik.tekst()).endsWith(".pdf"))
            lista.emplace_back(plik.tekst(), static_cast<int>(P::element(w, "ORIENTATION").liczbaLubZero()));
    });
    if (!lista.empty()) DRUKUJPLIKI(lista, "Dokumenty okresu", opcja("cZakonczOkresKsiegowyHaslo").jakoTekst());
}

void ZakonczOkres::zapisz()
{
    // The list, the summary and the prefix are taken into local variables before the folder dialog
    // opens, and the copying after it works from them.
    const std::vector<std::string> lista = pliki();
    const std::string opis = oPrzegladarka ? oPrzegladarka->opis() : std::string();
    if (lista.empty() && opis.empty()) return;
    const std::string prefiks = ALLTRIM(przetworzPrefiks(cPrefiks()));
    // The prefix is checked after its processing, in the form that will go into the names, and
    // before the dialog, so the user does not choose a folder in vain.
    if (const std::string zly = bladPrefiksu(prefiks); !zly.empty()) {
        NIEPOWODZENIE(zly);
        return;
    }
    const bool zapamietaj = opcja("lZakonczOkresKsiegowyZapamietajOstatniKatalog").jakoLogiczna();
    const std::string start = zapamietaj ? opcja("cZakonczOkresKsiegowyOstatniKatalog").jakoTekst() : std::string();
    // The dialog runs its own event loop, in which this window can be destroyed; the pointer then
    // turns null and the method ends without touching the object.
    QPointer<ZakonczOkres> ja(this);
    const std::string folder = wybierzKatalog(this, start);
    if (folder.empty() || !ja) return;

    // Each file that is not in the folder, with why.
    std::string niezapisane;
    const QDir cel(QString::fromStdString(folder));
    for (const std::string& plik : lista) {
        std::string nazwa = QFileInfo(QString::fromStdString(plik)).fileName().toStdString();
        if (!prefiks.empty()) nazwa = prefiks + " " + nazwa;
        // One pass is not enough for longer runs of spaces: "A   B.pdf" with three spaces has two
        // after the first pass and one after the second. Double spaces in the file's own name are
        // reduced too.
        while (nazwa.find("  ") != std::string::npos)
            nazwa = zamienWDostarczaniu(nazwa, "  ", " ");
        // A new file of one name inside the chosen folder, whatever the prefix and the file gave;
        // a link of that name there is replaced itself, never written through.
        if (const std::string powod = zapiszKopieWFolderze(plik, folder, nazwa); !powod.empty())
            niezapisane += "\r\n" + nazwa + ": " + powod;
    }
    const QString informacja = cel.filePath(QStringLiteral("Informacja.txt"));
    // The old summary goes first, so that one from an earlier save is not taken for the current
    // one when there is no text now or the new write fails.
    QFile::remove(informacja);
    // Written whole or not at all: a full disk never leaves it cut under its name.
    if (!opis.empty())
        if (const std::string powod = zapiszPlikCalyZPowodem(informacja.toStdString(), opis); !powod.empty())
            niezapisane += "\r\nInformacja.txt: " + powod;
    const bool blad = !niezapisane.empty();
    // The folder is remembered even when some files could not be copied. The zapisz() called below
    // is that of the options, not this method.
    if (zapamietaj)
        if (const auto o = opcje()) {
            o->ustawWartosc("cZakonczOkresKsiegowyOstatniKatalog", Wartosc(folder));
            o->zapisz();
        }
    // The user is told where the files went, whether or not a file explorer shows the folder.
    if (blad)
        NIEPOWODZENIE(TEKST_NIE_WSZYSTKIE_PLIKI + (" do folderu " + folder + ":") + niezapisane);
    else
        POWIADOMIENIE(TEKST_ZAPISANO + folder);
    EXPLORE(folder);
}

void ZakonczOkres::wyslij()
{
    const std::vector<std::string> lista = pliki();
    const std::string opis = oPrzegladarka ? oPrzegladarka->opis() : std::string();
    if (lista.empty() && opis.empty()) {
        POWIADOMIENIE(TEKST_BRAK_ZALACZNIKOW);
        return;
    }
    // The office's account when there is one, for this send only; otherwise the account in
    // force now, read afresh from the options, so that a password corrected since the last
    // send is the one used. What was set before is put back as it was: no account while the
    // options were in force, so the next send reads them again.
    struct Przywrocenie {
        std::shared_ptr<SendMailUstawienia> u;
        // The destructor puts the account back on every way out of the method, including a
        // cancelled window and a blank address. The former account must therefore be stored before
        // the new one is set.
        ~Przywrocenie() { SendMail::ustawUstawienia(u); }
    } przywrocenie{SendMail::ustawione()};
    auto ustawienia = SendMailUstawienia::wczytajZBiura();
    if (!ustawienia) ustawienia = SendMail::oUstawienia();
    SendMail::ustawUstawienia(ustawienia);

    const int m = nMiesiac();
    // The macros are replaced in this order over the whole text, so an inserted value is searched
    // for the later ones: %podsumowanie% inside the signature is filled in, while %podpis% inside
    // the summary stays as written. A month outside 1 to 12 makes %miesiac% vanish.
    const std::pair<std::string, std::string> makra[] = {
        {"%miesiac%", m >= 1 && m <= 12 ? MIESIACE[static_cast<std::size_t>(m - 1)] : ""},
        {"%rok%", std::to_string(nRok())},
        {"%podpis%", ustawienia ? ustawienia->cPodpis : std::string()},
        {"%podsumowanie%", opis}};
    auto zamienMakra = [&](std::string t) {
        for (const auto& [makro, wartosc] : makra)
            t = zamienWDostarczaniu(t, makro, wartosc);
        return t;
    };
    const auto f = firma();
    // With month 3 of 2024 the subject "Dokumenty %miesiac% %rok%" becomes "Dokumenty Marzec
    // 2024".
    std::string temat = zamienMakra(opcja("cZakonczOkresKsiegowyMailTemat").jakoTekst());
    std::string tresc = zamienMakra(opcja("cZakonczOkresKsiegowyMailTresc").jakoTekst());
    std::string adres = ALLTRIM(opcja("cZakonczOkresKsiegowyMail").jakoTekst());
    // The address from the options goes first; the company's own EMAIL is used when that one is
    // blank.
    if (adres.empty() && f) adres = ALLTRIM(f->pole("EMAIL").jakoTekst());
    std::string adresOpis = f ? f->nazwaPelna() : std::string();
    const bool bezHasla = opcja("cZakonczOkresKsiegowyHaslo").jakoTekst().empty();

    QPointer<ZakonczOkres> ja(this);
    auto* okno = new WyslijMail(bezHasla, this);
    okno->cTemat = temat;
    okno->cTresc = tresc;
    okno->cAdresDo = adres;
    okno->cAdresDoOpis = adresOpis;
    okno->aZalacznik = lista;
    // The window is deleted before the mail is filled, so its edited texts are copied back into
    // the local variables here.
    okno->bOk = [&](WyslijMail& w) {
        temat = w.cTemat;
        tresc = w.cTresc;
        adres = w.cAdresDo;
        adresOpis = w.cAdresDoOpis;
    };
    okno->create();
    okno->show();
    {
        QEventLoop petla;
        QObject::connect(okno, &QDialog::finished, &petla, &QEventLoop::quit);
        // A window closed already during create() or show() has sent its finished signal before
        // the connection was made; waiting for it then would not end.
        if (okno->isVisible()) petla.exec();
    }
    const bool potwierdzone = okno->lWyslij;
    delete okno;
    if (!potwierdzone || !ja) return;
    // A blank address ends the method without a message to the user; the trace is written just
    // when diagnostics are on.
    if (ALLTRIM(adres).empty()) {
        if (Diagnostyka::wlaczona()) Diagnostyka::trace("Brak email");
        return;
    }

    Mail mail;
    mail.cTemat = temat;
    mail.cTresc = tresc;
    mail.cAdresDo = adres;
    mail.cAdresDoOpis = adresOpis;
    // The attachments come from the list gathered at the start, since the block above brings back
    // texts and addresses but no files.
    for (const std::string& plik : lista)
        mail.Zalacznik(plik);
    std::string blad;
    const SendMailRezultatWysylki wynik = mail.Wyslij(blad);

    // A missing variable means that the user is informed. When it is there and false, every
    // outcome is passed over in silence, a failure included.
    const Wartosc informuj = ZmiennePubliczne::istnieje("lDrukPDFWyslijInformujOstanieWysylki")
                                 ? ZmiennePubliczne::pobierz("lDrukPDFWyslijInformujOstanieWysylki")
                                 : Wartosc(true);
    if (!informuj.jakoLogiczna()) return;
    switch (wynik) {
    case SendMailRezultatWysylki::Wyslany:
        POWIADOMIENIE("Wysłano \"" + mail.cTemat + "\" na adres " + mail.cAdresDo);
        break;
    case SendMailRezultatWysylki::Przerwany:
        POWIADOMIENIE("Przerwano wysyłanie");
        break;
    case SendMailRezultatWysylki::NieskonfigurowaneKontoPocztowe:
        if (PYTANIE("Konto pocztowe nie zostało skonfigurowane.\r\n\r\nCzy chcesz teraz przejść do opcji poczty?"))
            OknoEdycjiOpcji::Stworz("Poczta e-mail");
        break;
    // Any result not named above is reported as a failure, with the reason that the sending left
    // in blad.
    default:
        NIEPOWODZENIE("Wystąpił problem z wysłaniem \"" + mail.cTemat + "\" na adres " + mail.cAdresDo + "\r\n\r\n" +
                      blad);
    }
}

} // namespace jx
