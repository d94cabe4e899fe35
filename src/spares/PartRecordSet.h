#pragma once

#include "PartData.h"
#include "data/QuerySet.h"

#include <functional>

// Records kept about spare parts (their installations, their repairs): listed from the
// table's query view, each written by its own statement, with the part's texts in PartS…
// columns. The rows in memory are a view only; the save step posts or cancels the row.
class TPartRecordSet : public TQuerySet {
public:
    // The records meeting the set's condition; returns the row count.
    virtual int Search() = 0;
    // The current row (in insert or edit state) written; true for exactly one row.
    // Insert gives the row its new Id.
    bool Insert();
    bool Update();
    // Deletes the current record; the row leaves the list whatever the database says.
    void Delete();

    // The part of the current row, and into it.
    TPartData PartData() const;
    void SetPartData(const TPartData& part);

    Field* IdFld = nullptr;
    Field* PartIdFld = nullptr;

protected:
    // The table, "<table>Query" lists it; the statements write one row with :Id as key.
    TPartRecordSet(const QString& table, const QString& insertSql, const QString& updateSql);

    // Declares Id, the hidden PartId and the part's texts PartS1…PartS<texts>.
    void AddKeyFields(int texts);
    // The rows of the query view meeting the " where " clause, by Id.
    int SearchView(const QString& where);
    // Appends (isNew) or edits the current row, lets fill copy the editor's values in,
    // writes it and posts the row, or cancels it; a failure is shown.
    bool SaveRecord(bool isNew, const std::function<void()>& fill);
    // The statements' parameters but the key.
    virtual TDBParameters RowParams() const = 0;

private:
    QString m_table;
    QString m_insert;
    QString m_update;
};
