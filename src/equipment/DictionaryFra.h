#pragma once

#include "OptionPageFra.h"

#include <QStringList>

#include <memory>

class QModelIndex;
class QToolButton;
class TBatchEditSet;
class TjtDBGrid;

// An options page editing one dictionary in a grid: cells are edited in place, "+" adds a row
// and starts editing it, "-" marks the current one removed, and the rows are written only when
// something was changed. A row without one of the required fields is never written.
class TDictionaryFra : public TOptionPageFra {
    Q_OBJECT
public:
    TjtDBGrid* Grid() const { return m_grid; }
    QToolButton* AddButton() const { return m_add; }
    QToolButton* RemoveButton() const { return m_remove; }
    bool Changed() const { return m_changed; }
    // Takes in what a cell being edited holds, then finds the first required cell left blank;
    // an invalid index when there is none.
    QModelIndex BlankCell();
    // Says which cell must be filled and puts the cursor on it.
    void RefuseBlank(const QModelIndex& cell);
    void Save() override;

protected:
    // Shows the page's own set, or the shared one when given; required names the fields no
    // row may leave blank.
    TDictionaryFra(std::unique_ptr<TBatchEditSet> owned, TBatchEditSet* shared, int layoutId,
                   const QStringList& required, const QString& title, const QString& note,
                   QWidget* parent);

private:
    void AddRow();
    void CommitEditing();

    std::unique_ptr<TBatchEditSet> m_owned;
    TBatchEditSet& m_set;
    TjtDBGrid* m_grid;
    QToolButton* m_add;
    QToolButton* m_remove;
    QStringList m_required;
    bool m_changed = false;
};

// "编号规则": the code-numbering rules.
class TCodeFormatFra : public TDictionaryFra {
    Q_OBJECT
public:
    explicit TCodeFormatFra(QWidget* parent = nullptr);
};

// "设备状况": the status dictionary the whole program uses.
class TSystatusFra : public TDictionaryFra {
    Q_OBJECT
public:
    explicit TSystatusFra(QWidget* parent = nullptr);
    // The rows added or removed in memory go again.
    void Discard() override;
};
