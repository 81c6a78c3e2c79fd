#pragma once
// The options page "Numeracja faktur oraz dokumentów magazynowych": the number formats of
// invoices and of warehouse documents of the accounting year and their preferred numbering
// (yearly or monthly), kept in the year's FIRMA row (FORMAT_FA, TYP_NUMER, FORMAT_DM,
// TYP_NUM_DM). The formats are checked as they are typed, with the rules of the invoice
// number check, and an example number shows what a format makes.

#include "OpcjeCustom.h"
#include "WierszWczytany.h"

#include <map>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace jx {

class OpcjeNumeracji : public OpcjeCustom {
public:
    explicit OpcjeNumeracji(QWidget* rodzic) : OpcjeCustom(rodzic) {}
    int tworzPola(int y) override;
    // The year's settings; without the company's row of the year the fields stay disabled.
    void wczytaj() override;
    // False, after the failure message of the first rule broken, when a format may not be used.
    bool poprawnie() override;
    // Into the year's FIRMA row, under its lock; a refused lock or a missing row is thrown.
    void zapisz() override;
    std::string scope() const override { return "FIRMA"; }
    std::string opisUstawien() const override { return "numeracji faktur i dokumentów magazynowych"; }

    // What is wrong with the formats as typed, naming the field; empty when both may be used.
    std::string blad() const;

    QLineEdit* formatFaktur = nullptr;
    QComboBox* numeracjaFaktur = nullptr;
    QLineEdit* formatDokumentow = nullptr;
    QComboBox* numeracjaDokumentow = nullptr;
    QLabel* przyklad = nullptr;
    QLabel* komunikat = nullptr;

private:
    void sprawdz();
    // The columns as the page's fields would write them now.
    std::map<std::string, Wartosc> wpisane() const;
    // Why a format may not be saved while its numbering stands on a damaged stored value.
    std::string bladPreferencji(const char* kolumna, const char* etykieta) const;
    // A format left as loaded beside a damaged preference: neither checked nor written.
    bool bezSprawdzenia(const QComboBox* lista, const QLineEdit* format, const char* kolumnaFormatu) const;
    bool dostepne_ = false;
    WierszWczytany wczytany_; // the year's company row as the page loaded it
    std::map<std::string, Wartosc> pokazane_; // wpisane() as the page showed the row loaded
};

// OpcjeNumeracji by its class name for the options editor.
void zarejestrujOpcjeNumeracji();

} // namespace jx
