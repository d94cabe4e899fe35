#pragma once

// Pieces the list windows build their tool bars, menus and search panels from.

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class DataSet;
class QAction;
class QComboBox;
class QGridLayout;
class QLayout;
class QHBoxLayout;
class QMenu;
class QMenuBar;
class QObject;
class QToolButton;
class QWidget;
class TjtDateTimePicker;
class TjtEdit;

// A command with its hint in the status bar and as its tool tip.
QAction* NewAction(QObject* owner, const QString& caption, const QString& hint = QString());
QToolButton* TextButton(const QString& caption, QWidget* parent);
// A date condition: its check box cleared means no date.
TjtDateTimePicker* DateCondition(QWidget* parent);
// A combo offering the lines of a pick list, any other text allowed; starts empty.
QComboBox* PickListCombo(int key, QWidget* parent);
// The same, named for its field and taking at most size characters.
QComboBox* PickListCombo(const QString& name, int key, int size, QWidget* parent);
// "视图(&V)" with the main window's two switches and one checked item per bar of the window.
QMenu* ViewMenu(QMenuBar* bar, const QList<std::pair<QString, QWidget*>>& parts);
// While the focus is in one of the panel's inputs, Enter runs search and Esc runs reset.
void SearchKeys(QWidget* panel, std::function<void()> search, std::function<void()> reset);
// Drops the in-memory filter of a list's rows: a new search, or a reset, shows what it finds
// rather than what an earlier quick find or 过滤 left visible.
void DropRowFilter(DataSet& rows);
// A right-aligned input taking numbers only.
TjtEdit* NumberEdit(QWidget* parent);
// Two inputs of a range side by side, with what stands between them ("至", "-") when given.
QHBoxLayout* RangeRow(QWidget* first, QWidget* second, QWidget* between = nullptr);

// A search panel's grid: each input right of its caption, placed by row and column.
class TPanelGrid {
public:
    explicit TPanelGrid(QWidget* panel);

    void Add(int row, int column, const QString& caption, QWidget* input, int span = 1);
    void Add(int row, int column, const QString& caption, QLayout* input, int span = 1);
    // A range over four columns: caption, first input, the word between (right-aligned), second.
    void AddRange(int row, int column, const QString& caption, QWidget* first, QWidget* second,
                  const QString& between = QStringLiteral("至"));
    QGridLayout* Grid() const { return m_grid; }

private:
    QWidget* m_panel;
    QGridLayout* m_grid;
};
