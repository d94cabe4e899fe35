#pragma once

#include "ui/ListFrm.h"

class DataSource;
class Field;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class TPartCondWhere;
class TPartRecordSet;

// The lists of what is recorded about spare parts (installations, repairs): 添加/修改/删除
// under their rights, and a search panel bound to the set's condition with the part picker,
// "查找", "重置" and "功能 ▼" in their places. They open on the records from today on.
class TPartRecordsFrm : public TListFrm {
    Q_OBJECT
public:
    // What differs between the lists: grid layout, report group, the commands' hints and rights.
    struct TRecordList {
        int layout;
        int reportGroup;
        const char* addHint;
        const char* editHint;
        const char* deleteHint;
        int addRight;
        int editRight;
        int deleteRight;
    };

    ~TPartRecordsFrm() override;

    QLineEdit* PartEdit() const { return m_part; }
    QToolButton* SearchButton() const { return m_search; }
    QToolButton* ResetButton() const { return m_reset; }

    void SearchClick();
    void ResetClick();
    void PickPartClick();

protected:
    explicit TPartRecordsFrm(QWidget* parent = nullptr);

    // Shows the set's rows and adds the three commands; then the descendant fills the panel.
    void SetRecords(TPartRecordSet& set, TPartCondWhere& where, const TRecordList& list);
    // The search panel's grid, with the part at row 0, columns 4–5, "查找" and "重置" in
    // column 6 and "功能 ▼" beside them; the descendant places its own conditions.
    QGridLayout* PanelGrid() const { return m_grid; }
    QWidget* Panel() const { return m_panel; }
    DataSource& WhereSource() const { return *m_whereSource; }
    QLabel* Caption(const QString& text) const;
    // Pushes what is typed into the condition; false (after saying why) when it cannot.
    bool CommitWhere();
    // Lays the window out and searches from today on in the date condition.
    void FinishRecords(Field& fromDate);

    virtual void AddClick() = 0;
    virtual void EditClick() = 0;

private:
    void CreatePanel();
    void DeleteClick();

    TPartRecordSet* m_set = nullptr;
    TPartCondWhere* m_where = nullptr;
    DataSource* m_whereSource = nullptr;
    int m_reportGroup = 0;
    QWidget* m_panel = nullptr;
    QGridLayout* m_grid = nullptr;
    QLineEdit* m_part = nullptr;
    QToolButton* m_search = nullptr;
    QToolButton* m_reset = nullptr;
};
