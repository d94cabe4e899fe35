/*
 * Builds a sort order over a data set's fields in a two-column grid of field caption and
 * direction. m_names and m_directions run parallel to the grid rows, and rows only move through
 * MoveRow and directions only change through SetDirection, which keeps all three in step.
 * LoadFields fills the rows from the sortable fields. SetSortString applies a stored "name
 * direction" list by moving the named fields to the top in that order. SortString and SortLabels
 * read the rows top to bottom and skip the unsorted ones. Rows move with the up and down buttons
 * or by dragging; directions come from three buttons or cycle on double-click.
 */
#include "SortFrm.h"

#include "platform/dataset/DataSet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kAsc = QStringLiteral("ASC");
const QString kDesc = QStringLiteral("DESC");

// Only exact upper-case ASC and DESC get a caption; any other direction leaves the cell blank.
QString DirectionText(const QString& direction) {
    if (direction == kAsc) return QStringLiteral("升序");
    if (direction == kDesc) return QStringLiteral("降序");
    return {};
}

bool Sortable(const Field& field, bool includeHidden) {
    // Calculated, blob and memo fields are never offered; hidden ones are offered only when
    // includeHidden is set.
    if (field.Calculated()) return false;
    if (field.Kind() == FieldKind::Blob || field.Kind() == FieldKind::Memo) return false;
    return includeHidden || field.Visible();
}

// Dragging a row carries it along under the pointer; the name and direction lists follow.
class RowDragger : public QObject {
public:
    explicit RowDragger(TSortFrm* form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QTableWidget* grid = m_form->Grid();
        // Only the grid's viewport is watched, since that is where its mouse events arrive.
        if (watched != grid->viewport()) return false;
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A left press remembers the row under it; any other button, or a press below the last
            // row (rowAt gives -1), starts no drag.
            m_row = mouse->button() == Qt::LeftButton
                        ? grid->rowAt(mouse->position().toPoint().y())
                        : -1;
        } else if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_row < 0 || !(mouse->buttons() & Qt::LeftButton)) return false;
            const int target = grid->rowAt(mouse->position().toPoint().y());
            // E.g. a row dragged from 3 over row 1 moves to 1 in one step, and m_row follows so
            // that later moves continue from there.
            if (target >= 0 && target != m_row) {
                m_form->MoveRow(m_row, target);
                m_row = target;
            }
            // The move is consumed, so the grid's own drag-selection never sees it.
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_row = -1;
        }
        return false;
    }

private:
    TSortFrm* m_form;
    int m_row = -1;
};

} // namespace

TSortFrm::TSortFrm(QWidget* parent)
    : TADlgFrm(parent), m_grid(new QTableWidget(0, 2, Body())),
      m_up(new QPushButton(QStringLiteral("上移(&U)"), Body())),
      m_down(new QPushButton(QStringLiteral("下移(&D)"), Body())),
      m_asc(new QPushButton(QStringLiteral("升序(&A)"), Body())),
      m_desc(new QPushButton(QStringLiteral("降序(&Z)"), Body())),
      m_none(new QPushButton(QStringLiteral("不排序(&N)"), Body())) {
    setWindowTitle(QStringLiteral("排序"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("字段"), QStringLiteral("排序方式")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->setColumnWidth(1, 70);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter is a child of the form and is deleted with it.
    m_grid->viewport()->installEventFilter(new RowDragger(this));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_asc, m_desc, m_none}) buttons->addWidget(button);
    buttons->addSpacing(12);
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    buttons->addStretch(1);
    auto* hint = new QLabel(QStringLiteral("选中字段后按“升序”或“降序”(也可双击);排在上面的字段先排序。"),
                            Body());
    hint->setWordWrap(true);
    auto* side = new QHBoxLayout;
    side->addWidget(m_grid, 1);
    side->addLayout(buttons);
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(side, 1);
    layout->addWidget(hint);
    resize(400, 360);

    // cellDoubleClicked also passes the column; the lambda takes only the row.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { CycleDirection(row); });
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &TSortFrm::UpdateButtons);
    const auto setChosen = [this](const QString& direction) {
        const int row = m_grid->currentRow();
        // With no rows, or no current row, the direction buttons do nothing.
        if (row >= 0 && row < m_directions.size()) SetDirection(row, direction);
    };
    connect(m_asc, &QPushButton::clicked, this, [setChosen] { setChosen(kAsc); });
    connect(m_desc, &QPushButton::clicked, this, [setChosen] { setChosen(kDesc); });
    connect(m_none, &QPushButton::clicked, this, [setChosen] { setChosen(QString()); });
    connect(m_up, &QPushButton::clicked, this, [this] {
        const int row = m_grid->currentRow();
        if (row > 0) MoveRow(row, row - 1);
    });
    connect(m_down, &QPushButton::clicked, this, [this] {
        const int row = m_grid->currentRow();
        if (row >= 0 && row + 1 < m_grid->rowCount()) MoveRow(row, row + 1);
    });
    UpdateButtons();
}

void TSortFrm::LoadFields(DataSet& data, bool includeHidden) {
    m_names.clear();
    m_directions.clear();
    m_grid->setRowCount(0);
    for (int i = 0; i < data.FieldCount(); ++i) {
        const Field& field = data.Fields(i);
        if (!Sortable(field, includeHidden)) continue;
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setItem(row, 0, new QTableWidgetItem(field.DisplayLabel()));
        m_grid->setItem(row, 1, new QTableWidgetItem);
        m_names.append(field.FieldName());
        m_directions.append(QString());
    }
    // The first row is selected so the buttons apply at once.
    if (m_grid->rowCount() > 0) m_grid->selectRow(0);
    UpdateButtons();
}

void TSortFrm::SetSortString(const QString& text) {
    // Commas and whitespace both separate, e.g. "Name ASC, Date DESC" splits into Name, ASC, Date,
    // DESC.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList items = text.split(separators, Qt::SkipEmptyParts);
    int placed = 0;
    // Read in name-and-direction pairs; an odd last item is ignored.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const int row = int(m_names.indexOf(items[i]));
        // Unknown names are skipped and take no place.
        if (row < 0) continue;
        SetDirection(row, items[i + 1]);
        // The row is looked up again after earlier moves: with rows A, B, C, "C DESC,A ASC" moves
        // C to 0 (C, A, B), then finds A at 1 and leaves it there. Fields not named keep their
        // direction.
        MoveRow(row, placed++);
    }
    if (m_grid->rowCount() > 0) m_grid->selectRow(0);
}

QString TSortFrm::SortString() const {
    QStringList parts;
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (!m_directions[i].isEmpty()) parts.append(m_names[i] + u' ' + m_directions[i]);
    return parts.join(u',');
}

QString TSortFrm::SortLabels() const {
    QStringList parts;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (!m_directions[row].isEmpty())
            parts.append(m_grid->item(row, 0)->text() + u' ' + m_grid->item(row, 1)->text());
    return parts.join(u',');
}

void TSortFrm::CycleDirection(int row) {
    if (row < 0 || row >= m_directions.size()) return;
    const QString& current = m_directions[row];
    // Cycles from none to ASC, from ASC to DESC, and from DESC back to none.
    SetDirection(row, current.isEmpty() ? kAsc : current == kAsc ? kDesc : QString());
}

void TSortFrm::SetDirection(int row, const QString& direction) {
    m_directions[row] = direction;
    m_grid->item(row, 1)->setText(DirectionText(direction));
}

void TSortFrm::MoveRow(int from, int to) {
    const int count = m_grid->rowCount();
    // Out-of-range rows are ignored; equal rows only select.
    if (from < 0 || from >= count || to < 0 || to >= count) return;
    if (from != to) {
        m_names.move(from, to);
        m_directions.move(from, to);
        // The items are taken out before removeRow so they survive it and can be put back at the
        // new row.
        QTableWidgetItem* label = m_grid->takeItem(from, 0);
        QTableWidgetItem* direction = m_grid->takeItem(from, 1);
        m_grid->removeRow(from);
        m_grid->insertRow(to);
        m_grid->setItem(to, 0, label);
        m_grid->setItem(to, 1, direction);
    }
    m_grid->selectRow(to);
    UpdateButtons();
}

void TSortFrm::UpdateButtons() {
    const int row = m_grid->currentRow();
    // The current row can remain set while nothing is selected, so both are required.
    const bool selected = row >= 0 && !m_grid->selectedItems().isEmpty();
    m_up->setEnabled(selected && row > 0);
    m_down->setEnabled(selected && row + 1 < m_grid->rowCount());
    for (QPushButton* button : {m_asc, m_desc, m_none}) button->setEnabled(selected);
}
