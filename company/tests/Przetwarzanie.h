#pragma once

#include <QApplication>
#include <QEvent>

// Lets the window's queued events run and deletes the widgets it closed.
inline void przetworz()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
