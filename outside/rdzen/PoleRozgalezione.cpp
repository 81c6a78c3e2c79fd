#include "PoleRozgalezione.h"

#include <QHeaderView>

namespace jx {

PoleRozgalezioneItem::PoleRozgalezioneItem(const std::string& podpis, Wartosc dane)
    : QTreeWidgetItem(QStringList{QString::fromStdString(podpis)}), xDane(std::move(dane))
{
}

PoleRozgalezione::PoleRozgalezione(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar) : QTreeWidget(rodzic)
{
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    Uklad::umiesc(this, pozycja, rozmiar);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        if (bOnMarked) bOnMarked();
    });
    connect(this, &QTreeWidget::itemActivated, this, [this] {
        if (bOnSelected) bOnSelected();
    });
}

PoleRozgalezioneItem* PoleRozgalezione::addItem(PoleRozgalezioneItem* rodzic, PoleRozgalezioneItem* nowy)
{
    if (rodzic == nullptr) {
        addTopLevelItem(nowy);
    } else {
        rodzic->addChild(nowy);
        if (lAutoRozwin) rodzic->setExpanded(true);
    }
    return nowy;
}

PoleRozgalezioneItem* PoleRozgalezione::getData() const
{
    return dynamic_cast<PoleRozgalezioneItem*>(currentItem());
}

void PoleRozgalezione::SelectFirstItem()
{
    if (topLevelItemCount() > 0) setCurrentItem(topLevelItem(0));
}

namespace {

void zbierz(const QTreeWidgetItem* item, int poziom, std::vector<std::string>& wynik)
{
    wynik.push_back(std::string(static_cast<std::size_t>(2 * poziom), ' ') + item->text(0).toStdString());
    for (int i = 0; i < item->childCount(); ++i)
        zbierz(item->child(i), poziom + 1, wynik);
}

} // namespace

std::vector<std::string> PoleRozgalezione::podpisy() const
{
    std::vector<std::string> wynik;
    for (int i = 0; i < topLevelItemCount(); ++i)
        zbierz(topLevelItem(i), 0, wynik);
    return wynik;
}

bool PoleRozgalezione::zaznacz(const std::string& podpis)
{
    const auto znalezione = findItems(QString::fromStdString(podpis), Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (znalezione.isEmpty()) return false;
    setCurrentItem(znalezione.front());
    return true;
}

void PoleRozgalezione::wybierz()
{
    if (currentItem() != nullptr) emit itemActivated(currentItem(), 0);
}

} // namespace jx
