#pragma once

#include "PoleZwijane.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QString>

#include <string>

// The user picks the item with the given text from the field's list.
inline void wybierz(jx::PoleZwijane& p, const std::string& tekst)
{
    const int i = p.lista()->findText(QString::fromStdString(tekst));
    ASSERT_GE(i, 0) << tekst;
    p.lista()->setCurrentIndex(i);
    emit p.lista()->activated(i);
}
