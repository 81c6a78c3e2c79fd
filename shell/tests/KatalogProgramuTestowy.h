#pragma once
// A program folder in a temporary place for one test: the current folder while the test
// runs, its own "registry" (QSettings redirected), the control table's template, and a
// fresh program state before and after.

#include "Program.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jx::testy {

class KatalogProgramuTestowy {
public:
    KatalogProgramuTestowy() : poprzedni_(QDir::currentPath())
    {
        EXPECT_TRUE(tmp_.isValid());
        jx::shell::resetujProgram();
        program_ = QDir(tmp_.path() + "/Program").absolutePath();
        QDir().mkpath(program_);
        QDir().mkpath(tmp_.path() + "/rejestr");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp_.path() + "/rejestr");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, tmp_.path() + "/rejestr");
        utworzPlik("Jx", "");
        utworzPlik("Rdzen/JX/Baza Danych/Szablon/Kontrola.dbf", szablonKontroli());
        QDir::setCurrent(program_);
    }
    ~KatalogProgramuTestowy()
    {
        jx::shell::resetujProgram();
        QDir::setCurrent(poprzedni_);
    }

    // A path under the program folder ("" gives the folder itself).
    std::string sciezka(const std::string& wzgledna = "") const
    {
        return wzgledna.empty() ? program_.toStdString() : (program_ + "/" + QString::fromStdString(wzgledna)).toStdString();
    }
    std::string tmp(const std::string& wzgledna) const { return (tmp_.path() + "/" + QString::fromStdString(wzgledna)).toStdString(); }
    bool istnieje(const std::string& wzgledna) const { return QFileInfo::exists(QString::fromStdString(sciezka(wzgledna))); }

    void utworzPlik(const std::string& wzgledna, const QByteArray& tresc) const
    {
        const QString p = QString::fromStdString(sciezka(wzgledna));
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    void usunPlik(const std::string& wzgledna) const { QFile::remove(QString::fromStdString(sciezka(wzgledna))); }
    void ustawInstPath(const std::string& wartosc) const
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Ordavik Velmory");
        s.setValue("InstPath", QString::fromStdString(wartosc));
        s.sync();
    }

    // An empty dBASE III table with one character field, as the catalogue's template is.
    static QByteArray szablonKontroli()
    {
        QByteArray b(65, '\0');
        b[0] = 0x03;
        b[1] = 126;
        b[2] = 1;
        b[3] = 1;
        b[8] = 65; // header length
        b[10] = 11; // record length
        const char nazwa[] = "KONTROLA";
        for (int i = 0; i < 8; ++i) b[32 + i] = nazwa[i];
        b[32 + 11] = 'C';
        b[32 + 16] = 10;
        b[64] = 0x0D;
        b.append(char(0x1A));
        return b;
    }

    // The lines of the diagnostics trace file, without their time stamps.
    std::vector<std::string> slad() const
    {
        std::vector<std::string> linie;
        QFile f(program_ + "/Diagnostyka.txt");
        if (!f.open(QIODevice::ReadOnly)) return linie;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.size() > 24) linie.push_back(l.mid(24).toStdString());
        return linie;
    }

private:
    QString poprzedni_;
    QTemporaryDir tmp_;
    QString program_;
};

} // namespace jx::testy
