#pragma once
// A static label. A carriage return in the text starts a second line.

#include "Uklad.h"

#include <QLabel>

#include <string>

namespace jx {

class Napis : public QLabel {
public:
    // Without a size the label takes the size its text needs.
    Napis(QWidget* rodzic, Pozycja pozycja, const std::string& tekst, Rozmiar rozmiar = {});
    void setCaption(const std::string& tekst);
    std::string caption() const { return text().toStdString(); }
};

} // namespace jx
