#pragma once
// A link in a line of text: its caption drawn as a link, its action run on a click (or
// Enter while it has the focus). What the link opens is the action's business.

#include "Uklad.h"

#include <QLabel>

#include <functional>
#include <string>

namespace jx {

class HyperLacze : public QLabel {
public:
    HyperLacze(QWidget* rodzic, Pozycja pozycja, const std::string& tekst, std::function<void()> lbClick = {})
        : QLabel(rodzic), lbClick(std::move(lbClick)), caption_(tekst)
    {
        setTextFormat(Qt::RichText);
        setText("<a href=\"#\">" + QString::fromStdString(tekst).toHtmlEscaped() + "</a>");
        // The caption is only a trigger: Qt must not open "#" itself.
        setOpenExternalLinks(false);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        setCursor(Qt::PointingHandCursor);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(this, &QLabel::linkActivated, this, [this] { kliknij(); });
        Uklad::umiesc(this, pozycja, {0, 20});
    }

    const std::string& caption() const { return caption_; }
    // What a click does; also for driving the window from code.
    void kliknij()
    {
        if (lbClick) lbClick();
    }

    std::function<void()> lbClick;

private:
    std::string caption_;
};

} // namespace jx
