#pragma once
// The wait window (a text while work runs) and the progress window (a text and a bar of
// steps). Both may offer "Anuluj", which raises the cancel signal the worker watches.
// Their texts may be changed from any thread.

#include <QDialog>

#include <atomic>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace jx {

// Raised by "Anuluj"; the work polls it.
using SygnalAnulowania = std::shared_ptr<std::atomic<bool>>;
inline SygnalAnulowania nowySygnal()
{
    return std::make_shared<std::atomic<bool>>(false);
}

class OknoOczekiwania : public QDialog {
public:
    explicit OknoOczekiwania(const std::string& tekst, SygnalAnulowania anuluj = nullptr, QWidget* rodzic = nullptr);
    void ustawOpis(const std::string& tekst);
    void ustawAnuluj(SygnalAnulowania anuluj);
    std::string opis() const;
    bool anulowano() const { return anuluj_ && anuluj_->load(); }
    void destroy();
    QPushButton* przyciskAnuluj() const { return przycisk_; }

protected:
    void reject() override;

    QLabel* tekst_;
    QPushButton* przycisk_;
    SygnalAnulowania anuluj_;
};

class OknoPostepu : public OknoOczekiwania {
public:
    OknoPostepu(int kroki, const std::string& tekst, const std::string& tytul = "", SygnalAnulowania anuluj = nullptr,
                QWidget* rodzic = nullptr);
    // One step done.
    void zrob();
    // New text; with nowyKrok also one step done.
    void UstawOpis(const std::string& tekst, bool nowyKrok = false);
    int wykonane() const;

private:
    QProgressBar* pasek_;
};

} // namespace jx
