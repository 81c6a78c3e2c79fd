#pragma once
// The menu entries "Edycja skali podatkowej" and "Edycja stawek ryczałtu": small
// controllers, not windows. Each clears the desk, finds or creates the ROK row of the
// accounting year and opens its record editor on that row; the query that holds the row
// stays open until the editor ends. The menu creates them by class name.

#include "Wartosc.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

namespace jx {

class EdycjaStawekRyczaltu;
class OknoEdycji;

// The steps both entries share.
class WejscieRoku : public Obiekt {
public:
    // Closes the query that held the row. Runs when the editor ends, saved or not.
    virtual void destroy();
    // The area of the query while it is open, 0 otherwise.
    int obszarZapytania() const { return obszarZapytania_; }
    // The year's row of ROK, only the year in it: looked up and appended when missing, once
    // whatever the number of workstations missing it at once. False when it is not there.
    static bool wierszRoku(const Wartosc& rok);

protected:
    // oRodzic: the window whose child windows count; NIL is the program's main window, an
    // object answers IloscOkien and ZamknijOkna. False when the user kept the windows.
    bool init(const Wartosc& oRodzic);
    virtual std::string pytanie() const = 0;
    virtual std::string tytul() const = 0;
    // Opens the editor on the record of the selected work area.
    virtual OknoEdycji* otworzEdytor(int obszar, long rekord) = 0;

private:
    int obszarZapytania_ = 0;
    std::uint64_t generacjaZapytania_ = 0; // the query's area as it was opened
};

class SkalaPodatkowa : public WejscieRoku {
public:
    static constexpr const char* PYTANIE_OKNA =
        "Należy zamknąć wszystkie okna, aby dokonać edycji skali podatkowej. Czy chcesz to zrobić teraz?";
    static constexpr const char* TYTUL = "Edycja skali podatkowej";

    // SkalaPodatkowa():new(oRodzic): null when the user refused to close the windows.
    static std::shared_ptr<SkalaPodatkowa> nowe(const Wartosc& oRodzic = {});
    std::string nazwaKlasy() const override { return "SkalaPodatkowa"; }

protected:
    std::string pytanie() const override { return PYTANIE_OKNA; }
    std::string tytul() const override { return TYTUL; }
    OknoEdycji* otworzEdytor(int obszar, long rekord) override;
};

class StawkiRyczaltu : public WejscieRoku {
public:
    static constexpr const char* PYTANIE_OKNA =
        "Należy zamknąć wszystkie okna, aby dokonać edycji stawek ryczałtu. Czy chcesz to zrobić teraz?";
    static constexpr const char* TYTUL = "Edycja stawek ryczałtu";

    static std::shared_ptr<StawkiRyczaltu> nowe(const Wartosc& oRodzic = {});
    std::string nazwaKlasy() const override { return "StawkiRyczaltu"; }
    void destroy() override;

    // The editor while it is open; null before and after.
    QPointer<EdycjaStawekRyczaltu> oOknoEdycji;

protected:
    std::string pytanie() const override { return PYTANIE_OKNA; }
    std::string tytul() const override { return TYTUL; }
    OknoEdycji* otworzEdytor(int obszar, long rekord) override;
};

// Registers SkalaPodatkowa and StawkiRyczaltu in the class registry; called once at start-up.
void zarejestrujWejsciaRoku();

} // namespace jx
