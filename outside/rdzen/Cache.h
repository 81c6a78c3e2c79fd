#pragma once
// Items kept for a limited time. Every hit hands out a copy, so a caller that changes
// what it got cannot change what the next caller gets.

#include "Wartosc.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace jx {

class Cache {
public:
    using Zegar = std::function<std::chrono::steady_clock::time_point()>;

    explicit Cache(int sekundy = 60, Zegar zegar = {});

    // The item, or NIL when absent or expired.
    Wartosc getItem(const std::string& klucz);
    void setItem(const std::string& klucz, const Wartosc& wartosc);
    void clearItem(const std::string& klucz);
    void clear();

private:
    struct Wpis {
        Wartosc wartosc;
        std::chrono::steady_clock::time_point wazneDo;
    };
    std::chrono::steady_clock::time_point teraz() const;

    std::chrono::seconds czas_;
    Zegar zegar_;
    std::mutex blokada_;
    std::map<std::string, Wpis> wpisy_;
};

// A deep copy of a value: arrays are copied element by element (ACLONE).
Wartosc ACLONE(const Wartosc& w);

} // namespace jx
