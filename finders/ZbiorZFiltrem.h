#pragma once
// A work area seen through a filter: the rows for which the filter expression (a work-area
// filter text, compiled by the runtime's expression compiler and evaluated with the row
// current) is true; the others are stepped over as a set filter hides them.

#include "Wyrazenie.h"
#include "ZbiorRekordow.h"

#include <memory>
#include <string>

namespace jx {

class ZbiorZFiltrem : public ZbiorRekordow {
public:
    explicit ZbiorZFiltrem(std::shared_ptr<ZbiorRekordow> zbior) : z_(std::move(zbior)) {}

    // Sets the filter text (empty: none). A text that does not compile raises BladSkladni
    // and leaves the filter as it was.
    void ustawFiltr(const std::string& wyrazenie);
    const std::string& filtr() const { return tekst_; }
    // Whether the current row passes.
    bool widoczny() const;

    std::string nazwa() const override { return z_->nazwa(); }
    void wybierz() override { z_->wybierz(); }
    int wybierzNaChwile() override { return z_->wybierzNaChwile(); }
    void przywrocWybor(int poprzedni) override { z_->przywrocWybor(poprzedni); }
    long numerRekordu() const override { return z_->numerRekordu(); }
    bool idzDo(long rekord) override;
    void naPoczatek() override;
    void naKoniec() override;
    void przeskocz(long ile = 1) override;
    bool eof() const override { return z_->eof(); }
    bool bof() const override { return z_->bof(); }
    long iloscRekordow() const override;
    std::vector<std::string> nazwyPol() const override { return z_->nazwyPol(); }
    bool maPole(const std::string& n) const override { return z_->maPole(n); }
    Wartosc pole(const std::string& n) const override { return z_->pole(n); }
    std::string odmowaPola(const std::string& n) const override { return z_->odmowaPola(n); }
    void ustawPole(const std::string& n, const Wartosc& w) override { z_->ustawPole(n, w); }
    bool zablokujRekord() override { return z_->zablokujRekord(); }
    void odblokujRekord() override { z_->odblokujRekord(); }
    bool dopiszRekord() override { return z_->dopiszRekord(); }
    void usunRekord() override { z_->usunRekord(); }

private:
    // Steps on in the direction until a visible row or the end.
    void doWidocznego(long kierunek);

    std::shared_ptr<ZbiorRekordow> z_;
    std::shared_ptr<const Wyrazenie> filtr_;
    std::string tekst_;
};

} // namespace jx
