#pragma once
// The list "Wspólnicy": the owners and partners of the accounting year, one WSPOLNIK row
// each, with their share over the year; from it they are added, edited, deleted and
// printed. A strip above the list warns while the shares do not add up to 100 % on some
// day; it follows the last share check each time the window gains the focus.

#include "Plan.h"

#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace jx {

class HyperLacze;
class XbpStaticScalable;

class PlanWspolnikow : public Plan {
public:
    static constexpr const char* TYTUL = "Wspólnicy";
    static constexpr const char* TEKST_OSTRZEZENIA = "Udział wspólników nie sumuje się do 100%";
    static constexpr const char* TEKST_LACZA = "Popraw udziały wspólników";
    static constexpr const char* PYTANIE_USUNIECIA = "Czy jesteś pewien, że chcesz usunąć wspólnika?";

    // PlanWspolnikow():new(parent): the window, or nullptr when the framework did not open it.
    static PlanWspolnikow* nowe(QWidget* rodzic = nullptr);

    // The result of the last share check, shared by every list and the partner editor.
    static inline bool lUdzialyWspolnikowNieSumujaSie = false;
    static inline std::string cUdzialyWspolnikowNieSumujaSie;
    static void initClass();
    // Checks the shares of the year's partners and keeps the result in the two class
    // variables; the error texts, one per failing day.
    static std::vector<std::string> SprawdzSumeUdzialow();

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

    // The editor on a new row and on the current one ("Nowy", "Edytuj", a row's choice).
    void nowyWspolnik();
    void edytujWspolnika();

    const std::vector<XbpStaticScalable*>& paskiInformacji() const { return aInfo; }
    HyperLacze* laczeOstrzezenia() const { return lacze_; }
    QMenu* menuDrukowania() const { return menuDrukowania_; }

    static void zarejestrujKlase();

private:
    bool init(QWidget* rodzic);
    void showInfo(int pasek, bool pokaz);

    std::vector<XbpStaticScalable*> aInfo;
    HyperLacze* lacze_ = nullptr;
    QMenu* menuDrukowania_ = nullptr;
};

} // namespace jx
