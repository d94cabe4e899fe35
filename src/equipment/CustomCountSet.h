#pragma once

#include "data/JtClientDataSet.h"

#include <QList>
#include <QStringList>

// Groups the rows a list shows by one of its columns: per distinct value the number of rows
// and the sums of the numeric columns. Runs over the rows in memory; nothing is queried.
class TCustomCountSet : public TJtClientDataSet {
public:
    // Adds the result's Itm and Cnt fields; descendants add their sums after them.
    TCustomCountSet();

    // The set whose rows are counted; the columns one may group by are taken from it again.
    void SetSourceSet(::DataSet* source);
    ::DataSet* SourceSet() const { return m_source; }
    // Groups by the column with this title; nothing happens when no column has it.
    void Count(const QString& label);
    void GroupLabels(QStringList& labels) const;
    // The label a window starts on: the first preferred column offered, else the first label.
    QString StartLabel() const;

    Field* ItemField;
    Field* CountField;
    // Up to this many groups the sums are held in one table while the rows are read; beyond it
    // the table would cost more memory than a second pass over the rows, group by group.
    size_t SummedGroups = 4096;

protected:
    // The result column adding up each source column, by name.
    void AddSum(const QString& sourceName, const QString& resultName, const QString& label);
    // The source columns offered for grouping, in order.
    virtual QList<const Field*> GroupColumns(const ::DataSet& source) const = 0;
    // Names of the columns worth starting on, best first.
    virtual QStringList PreferredColumns() const { return {}; }

private:
    struct Groups;
    struct Sum {
        QString Source;
        Field* Result;
    };
    std::vector<int> SumSources() const;
    Groups Collect(const Field& field, const std::vector<int>& sources) const;
    void AddUp(Groups& groups, const std::vector<int>& sources) const;
    void Store(const Groups& groups, const std::vector<int>& sources);
    void SumRows(const int* first, const int* last, const std::vector<int>& sources,
                 std::vector<double>& sums) const;

    ::DataSet* m_source = nullptr;
    QList<Sum> m_sums;
    QList<const Field*> m_columns;
};
