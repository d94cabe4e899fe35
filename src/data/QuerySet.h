#pragma once

#include "RecordSetBase.h"

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

// Base of the record sets that keep a query's rows as an editable copy in memory.
// An update statement taken apart: "update <table> set <assignments> where <where>".
struct ParsedUpdate {
    struct Assignment {
        QString text;    // as written
        QString column;  // empty for an item that is not "Column=:Param"
        QString param;
    };
    QString table;
    QList<Assignment> assignments;
    QString where;
};

class TQuerySet : public RecordSetBase {
public:
    explicit TQuerySet(TDatabase* db = nullptr) : RecordSetBase(db) {}

    ::DataSet& Query() { return Data(); }
    const ::DataSet& Query() const { return Data(); }

    // Reopens with the same SQL and parameters and, given a key field, returns to its row.
    void Refresh(const Field* keyField = nullptr);
    void CommitEdits();
    void CancelEdits();
    void PostEdits();
    // The field's text in every row, first to last (the cursor ends at the last row).
    QString JoinValues(const QString& fieldName, const QString& separator);
    // Display labels in field order; names, when given, receives the matching field names.
    void GetFieldLabels(QStringList& labels, bool visibleOnly, bool labelsOnly,
                        QStringList* names = nullptr) const;
    double SumOf(const Field& field);

protected:
    // The one save step of the record sets: appends (isNew) or edits the current row, lets
    // fill copy the editor's values in, writes it, and posts the row when the write says
    // so; otherwise cancels the row and says why (goneMessage when an edited row was not
    // found), so the editor stays open with what was typed. A closed list (its search
    // failed) still gets a row to show the new one in.
    bool SaveRow(bool isNew, const std::function<void()>& fill, const std::function<bool()>& write,
                 const QString& goneMessage);
    // Statement parameters named as given, valued from the row's fields of the second name.
    TDBParameters FieldParams(std::initializer_list<std::pair<const char*, const char*>> names) const;
    // Inserts the current row under a fresh key of the table; the key field takes the key
    // when exactly one row was written. The key column, also the statement's parameter for
    // the key, is "Id" unless named.
    bool InsertWithKey(const QString& table, Field& key, const QString& sql, const TDBParameters& params,
                       const QString& keyColumn = QStringLiteral("Id"));
    // Runs the statement with the row's key as :Id; true for exactly one row. An update of
    // the row being edited goes through UpdateRow.
    bool ExecForKey(const QString& sql, const Field& key, TDBParameters params = {});
    // Runs "update <table> set Column=:Param, ... where ..." for the row being edited, as
    // several workstations need it: only the columns whose values changed are written, and
    // only while the database still holds what this row read for them (parameters carry
    // their source field). When another workstation changed one of them meanwhile, nothing
    // is written, the row is read again and EDatabaseError(RowChanged) says so. Returns the
    // rows the statement matched.
    int UpdateRow(const QString& sql, const TDBParameters& params);
    // Deletes the current row by its key; the row leaves memory when exactly it was deleted.
    bool DeleteByKey(const QString& sql, const Field& key);

private:
    struct CheckedColumn {
        QString column;
        const Field* source;
        QVariant read;
        bool changed;
    };
    bool SameStored(const QVariant& a, const QVariant& b) const;
    bool ReadCurrent(const ParsedUpdate& parsed, const QList<CheckedColumn>& columns,
                     const TDBParameters& params, ::DataSet& current);
    void ReloadRow(const QList<CheckedColumn>& columns, ::DataSet& current);
};
