// The download machinery the rate sources share: the request runs in a worker thread of
// its own while the caller waits with the wait window, and the last texts are kept.

#include "vat/Kursy.h"

#include "OknoOczekiwania.h"
#include "OpisBledu.h"
#include "Tekst.h"
#include "Ustawienia.h"

#include <QApplication>
#include <QThread>

#include <condition_variable>
#include <thread>

namespace jx::podstawy {

namespace {

// The slot of one download: the worker writes its answer here and only here, so a late
// answer of a cancelled download never becomes the answer of a later one.
struct Slot {
    std::mutex blokada;
    std::condition_variable gotowy;
    bool jest = false;
    TekstPobrany wynik;
};

bool watekOkien()
{
    auto* aplikacja = qobject_cast<QApplication*>(QCoreApplication::instance());
    return aplikacja && QThread::currentThread() == aplikacja->thread();
}

constexpr std::size_t kWpisowCache = 10;

} // namespace

std::string ustawienieKursow(const std::string& klucz, const std::string& domyslne)
{
    const std::string w = ALLTRIM(Ustawienia::ini("Ustawienia", true)->get("Kursy", klucz));
    return w.empty() ? domyslne : w;
}

std::string adresSzyfrowany(const std::string& adres)
{
    const std::string t = ALLTRIM(adres);
    if (t.rfind("http://", 0) == 0 && t.rfind("http://127.0.0.1", 0) != 0) return "https://" + t.substr(7);
    return t;
}

std::chrono::milliseconds czasPobieraniaKursow()
{
    const std::string t = ustawienieKursow("CzasOczekiwania", "15");
    int sekundy = 15;
    try {
        sekundy = std::stoi(t);
    } catch (const std::exception&) {
    }
    return std::chrono::milliseconds(1000LL * std::clamp(sekundy, 1, 300));
}

std::string Kursy::tekstOczekiwania(const Data& data) const
{
    return "Trwa pobieranie tabeli kursów " + cNazwa + " na dzień " + DTOC(data);
}

std::size_t Kursy::rozmiarCache() const
{
    std::lock_guard lock(blokadaCache_);
    return aCache_.size();
}

TekstPobrany Kursy::pobierzHTML(const std::string& kod, const Data& data, OknoOczekiwania* okno,
                                const std::string& parametr, bool cache)
{
    if (cache) {
        std::lock_guard lock(blokadaCache_);
        for (const auto& w : aCache_)
            if (w.data == data && w.parametr == parametr) return TekstPobrany::zTekstem(w.tekst);
    }
    // One download of the source at a time. The wait below handles the window events, so a
    // lookup started from them on this thread would wait for itself: it is refused instead.
    if (wlasciciel_.load() == std::this_thread::get_id())
        return TekstPobrany::blad("Pobieranie kursów " + cNazwa + " już trwa.");
    std::lock_guard jeden(pobieranie_);
    wlasciciel_ = std::this_thread::get_id();
    struct Zwolnienie {
        std::atomic<std::thread::id>& w;
        ~Zwolnienie() { w = std::thread::id(); }
    } zwolnienie{wlasciciel_};

    const SygnalAnulowania anuluj = nowySygnal();
    const std::string tekst = tekstOczekiwania(data);
    OknoOczekiwania* wlasne = nullptr;
    const bool gui = watekOkien();
    if (okno) {
        okno->ustawOpis(tekst);
        okno->ustawAnuluj(anuluj);
    } else if (gui) {
        wlasne = new OknoOczekiwania(tekst, anuluj);
        wlasne->show();
    }

    auto slot = std::make_shared<Slot>();
    auto praca = [slot, kod, data, parametr](Kursy* zrodlo) {
        TekstPobrany w;
        try {
            w = zrodlo->Url(kod, data, parametr);
        } catch (const std::exception& e) {
            w = TekstPobrany::blad(std::string("Błąd pobierania: ") + trescBledu(e));
        } catch (...) {
            w = TekstPobrany::blad("Nieznany błąd pobierania.");
        }
        std::lock_guard lock(slot->blokada);
        slot->wynik = std::move(w);
        slot->jest = true;
        slot->gotowy.notify_all();
    };
    // The worker keeps the source alive until it ends, also after a cancel.
    if (auto ja = std::dynamic_pointer_cast<Kursy>(weak_from_this().lock())) {
        auto licznik = watki_;
        ++*licznik;
        std::thread([praca, ja, licznik] {
            praca(ja.get());
            --*licznik;
        }).detach();
    } else {
        // Not shared: the worker cannot outlive the wait, so the wait lasts until it ends.
        std::thread(praca, this).join();
    }

    TekstPobrany wynik = TekstPobrany::anulowano();
    {
        std::unique_lock lock(slot->blokada);
        while (!slot->jest && !anuluj->load()) {
            if (gui) {
                lock.unlock();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                lock.lock();
            }
            slot->gotowy.wait_for(lock, std::chrono::milliseconds(gui ? 10 : 100));
        }
        if (slot->jest) wynik = slot->wynik;
    }
    if (wlasne) wlasne->destroy();

    if (cache && wynik.rodzaj == TekstPobrany::Rodzaj::Tekst && !wynik.tekst.empty()) {
        std::lock_guard lock(blokadaCache_);
        if (aCache_.size() >= kWpisowCache) aCache_.clear();
        aCache_.push_back({data, parametr, wynik.tekst});
    }
    return wynik;
}

} // namespace jx::podstawy
