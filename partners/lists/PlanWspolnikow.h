#pragma once
// The list "Wspólnicy": the owners and partners of the accounting year, one WSPOLNIK row
// each, with their share over the year; from it they are added, edited, deleted and
// printed. A strip above the list warns while the shares do not add up to 100 % on some
// day; it follows the last share check each time the window gains the focus.
//
// The class side holds the share texts and the share-sum check: class methods, so the
// partner editor's save can run the check without a list window; the list reads the two
// class variables when it gains the focus.

#include "Data.h"
#include "Plan.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace jx {

class HyperLacze;
class ObszarRoboczy;
class XbpStaticScalable;

class PlanWspolnikow : public Plan {
public:
    static constexpr const char* TYTUL = "Wspólnicy";
    static constexpr const char* TEKST_OSTRZEZENIA = "Udział wspólników nie sumuje się do 100%";
    static constexpr const char* TEKST_LACZA = "Popraw udziały wspólników";
    static constexpr const char* PYTANIE_USUNIECIA = "Czy jesteś pewien, że chcesz usunąć wspólnika?";

    // PlanWspolnikow():new(parent): the window, or nullptr when the framework did not open it.
    static PlanWspolnikow* nowe(QWidget* rodzic = nullptr);

    // The result of the last share check, shared by every list and the partner editor:
    // true when the last check found a day whose sum is out of tolerance, and the first
    // error text of that check, or "".
    static inline bool lUdzialyWspolnikowNieSumujaSie = false;
    static inline std::string cUdzialyWspolnikowNieSumujaSie;
    // Sets the class variables to their initial values.
    static void initClass();

    // "50%", "12.5%", "33.333333%": the fewest decimals (up to six) that show the share.
    static std::string UdzialSlownie(double udzial);
    // "14 marca"; the 1st as a start and the last day of a month as an end read as the
    // month alone ("od marca", "do marca").
    static std::string FormatDataNaturalna(const Data& data, bool koniecZakresu = false);
    // "30% od 15 marca do grudnia", "100% w styczniu", "20% w dniu 15 marca".
    static std::string FormatZakresNaturalny(double udzial, const Data& od, const Data& doDnia);
    // The whole accounting year in words, ranges of one share joined by ", ".
    static std::string OpisUdzialowNaturalnie(const std::array<double, 12>& udzialy,
                                              const std::array<std::string, 12>& zmiany);
    // One text per day of the accounting year whose sum of shares over the year's WSPOLNIK
    // lies more than the tolerance (percentage points, 0.01 when none) away from 100, in
    // calendar order; sets both class variables. The caller's work area stays selected.
    static std::vector<std::string> SprawdzSumeUdzialow(std::optional<double> tolerancja = std::nullopt);

    // The strip follows the last check, then the base's focus handling.
    void setInputFocus();
    void stawkiIWspolczynniki();
    // Deletes the current partner after the question, then checks the shares again.
    void usun();
    void DrukujWspolnika();
    // No item: the print menu at "Drukuj"; 1 the partners summary, 2 the current partner.
    void Drukuj(std::optional<int> pozycja = std::nullopt);
    void drawingAreaResize() override;
    // The "Udział" column of the current row: "50%", or the year described in words.
    std::string Udzial() const;
    // The same text for the current row of any work area over WSPOLNIK ("" at its end).
    static std::string UdzialWiersza(const ObszarRoboczy& wiersz);

    // The editor on a new row and on the current one ("Nowy", "Edytuj", a row's choice).
    void nowyWspolnik();
    void edytujWspolnika();

    const std::vector<XbpStaticScalable*>& paskiInformacji() const { return aInfo; }
    HyperLacze* laczeOstrzezenia() const { return lacze_; }
    QMenu* menuDrukowania() const { return menuDrukowania_; }

    static void zarejestrujKlase();

private:
    // Names once each row's damaged numbers (its shares among them) as the partner's editor does.
    void zglosUszkodzoneLiczby();
    bool init(QWidget* rodzic);
    void showInfo(int pasek, bool pokaz);

    std::vector<XbpStaticScalable*> aInfo;
    HyperLacze* lacze_ = nullptr;
    QMenu* menuDrukowania_ = nullptr;
};

} // namespace jx
