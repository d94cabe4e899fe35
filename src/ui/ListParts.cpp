/*
 * Free helpers the list windows build their search panels and commands from. SearchKeys installs
 * one shared key filter on a panel's inputs, turning Enter into search and Esc into reset. The
 * other functions make preset widgets, actions and the 视图 menu. TPanelGrid lays captions and
 * inputs out in label/input column pairs on a panel's grid layout.
 */
#include "ListParts.h"

#include "Notices.h"
#include "PubFrm.h"
#include "admin/KeyValue.h"
#include "jtComboBox.h"
#include "jtDateTimePicker.h"
#include "jtEdit.h"
#include "platform/dataset/DataSet.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

class TSearchKeys : public QObject {
public:
    TSearchKeys(QObject* parent, std::function<void()> search, std::function<void()> reset)
        : QObject(parent), m_search(std::move(search)), m_reset(std::move(reset)) {}

protected:
    // Consumes only Return, Enter and Esc, returning true so the input does not also act on them;
    // other keys and events pass on. Modifiers are not checked, so Ctrl+Enter searches too.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) m_search();
        else if (key == Qt::Key_Escape) m_reset();
        else return QObject::eventFilter(watched, event);
        return true;
    }

private:
    std::function<void()> m_search;
    std::function<void()> m_reset;
};

} // namespace

void SearchKeys(QWidget* panel, std::function<void()> search, std::function<void()> reset) {
    auto* keys = new TSearchKeys(panel, std::move(search), std::move(reset));
    // Every non-label child at call time, nested ones included, gets the same filter, which is
    // parented to the panel and deleted with it.
    for (QWidget* input : panel->findChildren<QWidget*>())
        if (!qobject_cast<QLabel*>(input)) input->installEventFilter(keys);
}

void DropRowFilter(DataSet& rows) {
    // Leaves the rows untouched when neither filtering nor a filter text is in place.
    if (!rows.Filtered() && rows.Filter().isEmpty()) return;
    rows.SetFilter(QString());
    rows.SetFiltered(false);
}

QAction* NewAction(QObject* owner, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, owner);
    action->setStatusTip(hint);
    // The tooltip falls back to the caption when no hint is given.
    action->setToolTip(hint.isEmpty() ? caption : hint);
    return action;
}

QToolButton* TextButton(const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

TjtDateTimePicker* DateCondition(QWidget* parent) {
    auto* picker = new TjtDateTimePicker(parent);
    picker->SetShowCheckbox(true);
    picker->setMinimumWidth(120);
    return picker;
}

QComboBox* PickListCombo(int key, QWidget* parent) {
    auto* combo = new TjtComboBox(parent);
    combo->setEditable(true);
    combo->addItems(PickLists.Items(key));
    // Index -1 starts with no item chosen, so the editable text is empty.
    combo->setCurrentIndex(-1);
    // A list edited in 选项 is offered at once; what is typed stays.
    QObject::connect(&TNotices::Instance(), &TNotices::optionsChanged, combo, [combo, key] {
        const QString typed = combo->currentText();
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItems(PickLists.Items(key));
        combo->setCurrentIndex(-1);
        combo->setEditText(typed);
    });
    return combo;
}

QComboBox* PickListCombo(const QString& name, int key, int size, QWidget* parent) {
    QComboBox* combo = PickListCombo(key, parent);
    combo->setObjectName(name);
    // Caps how many characters can be typed to size.
    combo->lineEdit()->setMaxLength(size);
    return combo;
}

QMenu* ViewMenu(QMenuBar* bar, const QList<std::pair<QString, QWidget*>>& parts) {
    QMenu* view = bar->addMenu(QStringLiteral("视图(&V)"));
    // When a main window exists, its two view actions come first.
    if (const TPubFrm* pub = TPubFrm::Instance()) {
        view->addAction(pub->menuTreeAction1);
        view->addAction(pub->mainTabAction1);
    }
    for (const auto& [caption, part] : parts) {
        QAction* toggle = view->addAction(caption);
        toggle->setCheckable(true);
        toggle->setChecked(true);
        // Each checkable entry shows or hides its widget, and starts checked because the parts
        // start visible.
        QObject::connect(toggle, &QAction::toggled, part, &QWidget::setVisible);
    }
    return view;
}

TjtEdit* NumberEdit(QWidget* parent) {
    auto* edit = new TjtEdit(parent);
    edit->SetEditType(etNumber);
    edit->SetAlignment(taRightJustify);
    return edit;
}

QHBoxLayout* RangeRow(QWidget* first, QWidget* second, QWidget* between) {
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    row->addWidget(first, 1);
    if (between) row->addWidget(between);
    // Without a between widget, first takes all the stretch (1 against 0); with one, first and
    // second share it equally.
    row->addWidget(second, between ? 1 : 0);
    return row;
}

TPanelGrid::TPanelGrid(QWidget* panel) : m_panel(panel), m_grid(new QGridLayout(panel)) {
    m_grid->setContentsMargins(4, 2, 4, 2);
    m_grid->setHorizontalSpacing(4);
}

void TPanelGrid::Add(int row, int column, const QString& caption, QWidget* input, int span) {
    // The caption sits in column and its input in column + 1, spanning span columns.
    m_grid->addWidget(new QLabel(caption, m_panel), row, column);
    m_grid->addWidget(input, row, column + 1, 1, span);
}

void TPanelGrid::Add(int row, int column, const QString& caption, QLayout* input, int span) {
    m_grid->addWidget(new QLabel(caption, m_panel), row, column);
    m_grid->addLayout(input, row, column + 1, 1, span);
}

void TPanelGrid::AddRange(int row, int column, const QString& caption, QWidget* first, QWidget* second,
                          const QString& between) {
    Add(row, column, caption, first);
    // A range uses four columns: caption, first, between label right-aligned, and second. Starting
    // at column 0, it fills columns 0 to 3.
    m_grid->addWidget(new QLabel(between, m_panel), row, column + 2, Qt::AlignRight);
    m_grid->addWidget(second, row, column + 3);
}
