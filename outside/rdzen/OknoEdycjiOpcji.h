#pragma once
// The framework's options editor: a page for each group of the options that the program
// reads: "Ogólne" (the date separator), "Wygląd" (the window interface, dark mode, toolbar
// size and scaling), "Uaktualnienie" (the update reminder's interval and the exchange
// rates), "Archiwum" (the backup reminder's interval, the automatic backup's schedule, the
// archives kept, the backup folder and the cloud copy), "Serwer SQL" (the SQL server
// settings editor), "Poczta e-mail" (the mail account) and "Zakończenie okresu" (the custom
// elements that period closing registers, OpcjeCustom, with the period's document rows bound to
// the company's settings by macros, MakraOpcji). Each value is checked as it is typed; "Zapisz"
// stores them all, into the options object and its file and into the settings file
// "Ustawienia"; "Anuluj" and the close box store nothing. One editor is open at a time: a second
// opening shows it at the page asked for.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QSize;

namespace jx {

class MakraOpcji;

class OknoEdycjiOpcji : public QDialog {
public:
    // OknoEdycjiOpcji():Stworz(page): opens the editor at the page ("" or an unknown page:
    // the first) and returns at once. A page of a part of the program that is not built yet
    // is not shown: asking for it tells the user so.
    static void Stworz(const std::string& strona);
    static constexpr const char* TEKST_NIEDOSTEPNOSCI =
        "Edycja opcji programu nie jest jeszcze dostępna w tej wersji programu.";
    // The page of the company's number formats, and the element class that makes it (the
    // part of the program that keeps the company's data registers it).
    static constexpr const char* STRONA_NUMERACJI = "Numeracja faktur oraz dokumentów magazynowych";
    static constexpr const char* KLASA_NUMERACJI = "OpcjeNumeracji";
    // The pages in their order (the numbering page once its element is registered).
    static std::vector<std::string> strony();

    // The open editor, or nullptr.
    static OknoEdycjiOpcji* otwarte();
    static int ileOtwarc();
    static std::string ostatniaStrona();
    static void resetuj(); // for tests

    // OknoEdycjiOpcji():Stworz() by name.
    static void zarejestrujKlase();

    std::string strona() const;
    void pokazStrone(const std::string& strona);
    // What is wrong with the values as typed, the first fault; empty when all may be stored.
    std::string blad() const;
    // "Zapisz": stores every value and closes; false (the window stays, the user told why)
    // when a value is wrong or the files cannot be written.
    bool zapisz();

    // The fields, by the option they edit, for the program's own checks.
    QLineEdit* pole(const std::string& nazwa) const;
    QCheckBox* zaznaczenie(const std::string& nazwa) const;
    QComboBox* lista(const std::string& nazwa) const;

    ~OknoEdycjiOpcji() override;

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;

private:
    OknoEdycjiOpcji();
    void zbuduj();
    // The room the window has, and its size fitted to it.
    static QSize miejsce();
    void dopasujDoMiejsca();
    void sprawdz();
    QLineEdit* dodajLiczbe(QWidget* strona, const char* nazwa, const QString& wartosc);

    QTabWidget* zakladki_ = nullptr;
    QLabel* komunikat_ = nullptr;
    // Evaluates the macros of the period's document rows; lives as long as they do.
    std::unique_ptr<MakraOpcji> makra_;
};

} // namespace jx
