#pragma once

#include <QApplication>
#include <QEvent>

// Lets the window's queued events run and deletes the widgets it closed.
inline void przetworz()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

#include "Dokumenty.h"
#include "Plan.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "SkryptowanyRozmowca.h"
#include "WydrukPdf.h"

#include <QFile>

#include <string>

// "Drukuj" of a list window pressed, the desktop showing PDF files (or, with pokazano false,
// no program showing them: the user is then told where the printout is). The printout's
// bytes, empty when none was written; the file is removed.
inline QByteArray wydrukListy(jx::Plan& plan, bool pokazano)
{
    jx::PrzyciskZIkona* drukuj = nullptr;
    for (jx::PrzyciskZIkona* p : plan.Ramka->childList())
        if (p->caption() == "Drukuj") drukuj = p;
    EXPECT_NE(drukuj, nullptr);
    if (drukuj == nullptr) return {};
    std::string otwarty;
    {
        jx::testy::SkryptowanyRozmowca r;
        jx::ustawOtwieranieDokumentow([&](const std::string& plik) {
            otwarty = plik;
            if (!pokazano) r.oczekujPowiadomienia(jx::TEKST_BRAKU_PODGLADU + plik);
            return pokazano;
        });
        drukuj->nacisnij();
        jx::ustawOtwieranieDokumentow({});
    }
    QByteArray wydruk;
    QFile f(QString::fromStdString(otwarty));
    if (!otwarty.empty() && f.open(QIODevice::ReadOnly)) wydruk = f.readAll();
    f.close();
    QFile::remove(QString::fromStdString(otwarty));
    return wydruk;
}
