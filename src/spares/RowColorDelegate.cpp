/*
 * Lets the base class fill the style option, then replaces the text colours with the colour the
 * callback gives for the row.
 */
#include "RowColorDelegate.h"

#include "ui/jtCtrls.h"

TRowColorDelegate::TRowColorDelegate(std::function<QColor(int row)> colorOf, QObject* parent)
    : QStyledItemDelegate(parent), m_colorOf(std::move(colorOf)) {}

void TRowColorDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor color = m_colorOf(index.row());
    option->palette.setColor(QPalette::Text, color);
    // Text keeps the row colour when selected too, and the selection background becomes cream
    // instead of the palette's highlight.
    option->palette.setColor(QPalette::HighlightedText, color);
    option->palette.setColor(QPalette::Highlight, clCream);
}
