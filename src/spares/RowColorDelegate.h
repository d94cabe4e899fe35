#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

// Draws every cell of a row in the row's colour, selected or not, on the cream of the
// selection: the stock and transit colours of the parts lists.
class TRowColorDelegate : public QStyledItemDelegate {
public:
    TRowColorDelegate(std::function<QColor(int row)> colorOf, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    std::function<QColor(int row)> m_colorOf;
};
