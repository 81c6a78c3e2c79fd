#pragma once
// The choose-year dialog "Wybierz rok księgowy" of DaneRoczne:wybierzRok: a drop-down of
// the offered years with "OK" and "Anuluj".

#include "years/DaneRoczne.h"

#include "OknoNormalne.h"

#include <functional>
#include <optional>
#include <string>

namespace jx {
class PoleZwijane;
class PrzyciskZIkona;
} // namespace jx

namespace jx::podstawy {

class OknoWyboruRoku : public OknoModalne {
public:
    OknoWyboruRoku(const WyborRoku& wybor, const std::string& tekst);

    PoleZwijane* pole() const { return pole_; }
    PrzyciskZIkona* przyciskOK() const { return ok_; }
    PrzyciskZIkona* przyciskAnuluj() const { return anuluj_; }

    // Runs on "OK" with the chosen year, after the window has been closed.
    std::function<void(int)> poWyborze;

private:
    PoleZwijane* pole_ = nullptr;
    PrzyciskZIkona* ok_ = nullptr;
    PrzyciskZIkona* anuluj_ = nullptr;
};

} // namespace jx::podstawy
