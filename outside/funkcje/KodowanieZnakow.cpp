#include "KodowanieZnakow.h"

#include "BladWykonania.h"

#include <iconv.h>

#include <memory>
#include <mutex>

namespace jx {

namespace {

char32_t dekodujZnak(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto dalszy = [&](std::size_t k) -> int {
        if (i + k >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int ile = 0;
    char32_t z = 0;
    if ((b0 & 0xE0) == 0xC0) {
        ile = 1;
        z = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        ile = 2;
        z = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        ile = 3;
        z = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= ile; ++k) {
        const int d = dalszy(static_cast<std::size_t>(k));
        if (d < 0) {
            ++i;
            return 0xFFFD;
        }
        z = (z << 6) | static_cast<char32_t>(d);
    }
    i += static_cast<std::size_t>(ile) + 1;
    return z;
}

} // namespace

KodowanieZnakow::KodowanieZnakow(std::string nazwa, std::uint8_t bajtJezyka)
    : nazwa_(std::move(nazwa)), bajtJezyka_(bajtJezyka)
{
    iconv_t cd = iconv_open("UTF-8", nazwa_.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) throw BladWykonania("Brak konwersji strony kodowej " + nazwa_);
    for (int b = 0; b < 256; ++b) {
        char wej = static_cast<char>(b);
        char wyj[8] = {};
        char* pw = &wej;
        char* po = wyj;
        std::size_t lw = 1, lo = sizeof wyj;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &pw, &lw, &po, &lo) == static_cast<std::size_t>(-1) || po == wyj)
            doUtf8_[b].assign(1, '?'); // an undefined byte of the code page
        else
            doUtf8_[b] = std::string(wyj, po);
    }
    iconv_close(cd);
    for (int b = 255; b >= 0; --b) {
        std::size_t i = 0;
        if (doUtf8_[b] == "?" && b != '?') continue;
        zUnicode_[dekodujZnak(doUtf8_[b], i)] = static_cast<char>(b);
    }
}

const KodowanieZnakow& KodowanieZnakow::cp852()
{
    static const KodowanieZnakow k("CP852", 0x64);
    return k;
}

const KodowanieZnakow* KodowanieZnakow::dlaBajtuJezyka(std::uint8_t bajt)
{
    // Language bytes of the xBase family for the code pages Polish data is found in.
    struct Znany {
        std::uint8_t bajt;
        const char* nazwa;
    };
    static constexpr Znany znane[] = {
        {0x01, "CP437"}, {0x02, "CP850"}, {0x03, "CP1252"}, {0x57, "CP1252"}, {0x64, "CP852"}, {0xC8, "CP1250"},
    };
    if (bajt == 0x00 || bajt == 0x64) return &cp852();
    static std::mutex blokada;
    static std::unique_ptr<KodowanieZnakow> gotowe[256];
    for (const auto& z : znane) {
        if (z.bajt != bajt) continue;
        std::lock_guard lock(blokada);
        if (!gotowe[bajt]) gotowe[bajt] = std::make_unique<KodowanieZnakow>(z.nazwa, bajt);
        return gotowe[bajt].get();
    }
    return nullptr;
}

void KodowanieZnakow::doUtf8(std::string_view bajty, std::string& wynik) const
{
    wynik.clear();
    wynik.reserve(bajty.size());
    for (char c : bajty) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            wynik.push_back(c);
        else
            wynik += doUtf8_[b];
    }
}

std::string KodowanieZnakow::doUtf8(std::string_view bajty) const
{
    std::string w;
    doUtf8(bajty, w);
    return w;
}

std::string KodowanieZnakow::zUtf8(std::string_view utf8) const
{
    std::string w;
    w.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            w.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const char32_t z = dekodujZnak(utf8, i);
        const auto it = zUnicode_.find(z);
        w.push_back(it == zUnicode_.end() ? '?' : it->second);
    }
    return w;
}

} // namespace jx
