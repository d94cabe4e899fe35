#pragma once

#include "ReportData.h"

#include <QList>
#include <QString>
#include <QStringList>

class DataSet;
class QWidget;

// One printing job: the data sets bound as "d0", "d1", …, the variables, and the template
// being previewed or designed, known by the report.Id it was loaded from (0 before any load).
class TRep {
public:
    TRep() = default;
    virtual ~TRep() = default;
    TRep(const TRep&) = delete;
    TRep& operator=(const TRep&) = delete;

    // An empty name is ignored; an empty text is kept as a single blank so the name stays defined.
    void SetVariable(const QString& name, const QString& text);
    bool HasVariable(const QString& name) const;
    QString Variable(const QString& name) const;
    const QList<std::pair<QString, QString>>& Variables() const { return m_input.Variables; }

    void BindDataSet(const QString& name, DataSet* data);
    // The first as "d0", the second as "d1", and so on.
    void BindDataSets(const QList<DataSet*>& dataSets);
    QStringList DataSetNames() const;
    DataSet* BoundDataSet(const QString& name) const;
    // The fields the named data set shows in a list, in order.
    void SetShownFields(const QString& name, const QList<int>& fields);
    QList<int> ShownFields(const QString& name) const;
    void SetRowPhoto(std::function<QByteArray(int row)> photo) { m_input.RowPhoto = std::move(photo); }
    const TReportInput& Input() const { return m_input; }

    int CurrentId() const { return m_currentId; }
    const QString& Content() const { return m_content; }
    void SetContent(const QString& content) { m_content = content; }

    // An empty or missing template leaves the content empty; the Id is remembered either way.
    void LoadTemplate(int id);
    // Stores the content under the current Id: updated when the row is there, inserted
    // (Id and content only) when it is not.
    void SaveTemplate();
    // Inserts a template with no content yet; returns its Id (1 for the first).
    static int NewTemplate(const QString& title, int groupId);
    static void DeleteTemplate(int id);
    static void RenameTemplate(int id, const QString& title);

    virtual void Preview(int id, QWidget* owner);
    virtual void Design(int id, QWidget* owner);

private:
    TReportInput m_input;
    QString m_content;
    int m_currentId = 0;
};

// A job whose variables carry the company's details and the operator's login.
class TProjRep : public TRep {
public:
    TProjRep();
};
