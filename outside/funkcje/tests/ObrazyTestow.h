#pragma once
// Where a window test puts the picture of what it showed. Someone who wants to look at the
// pictures names a folder in JX_OBRAZY_TESTOW; otherwise they go to a temporary folder of
// the test process, removed when it ends, so that test programs running side by side never
// write over one another's files.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace jx::testy {

inline QString plikObrazu(const QString& nazwa)
{
    if (const char* folder = std::getenv("JX_OBRAZY_TESTOW"); folder && *folder) {
        const QDir d(QString::fromLocal8Bit(folder));
        d.mkpath(QStringLiteral("."));
        return d.filePath(nazwa);
    }
    static const QTemporaryDir tymczasowy(QDir::temp().filePath(QStringLiteral("jx-obrazy-XXXXXX")));
    return QDir(tymczasowy.path()).filePath(nazwa);
}

} // namespace jx::testy
