#pragma once

#include "PartsSet.h"
#include "ui/ListFrm.h"

#include <QColor>

class DataSource;
class QComboBox;
class QLineEdit;
class QPushButton;

// "备件管理": the parts catalogue with each part's stock, its search panel and the commands
// that add, change and delete parts. It opens empty; the user searches.
class TPartsInfoFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TPartsInfoFrm(QWidget* parent = nullptr);
    ~TPartsInfoFrm() override;

    TPartsSet& Parts() { return m_parts; }

    // The search panel's inputs of S1 … S4, numbered from 1.
    QLineEdit* TextEdit(int number) const { return m_texts.value(number - 1); }
    QComboBox* ClassCombo() const { return m_class; }
    QComboBox* StatusCombo() const { return m_status; }
    QComboBox* StockCombo() const { return m_stock; }
    QLineEdit* KeywordEdit() const { return m_keyword; }
    QPushButton* SearchButton() const { return m_search; }
    QPushButton* ResetButton() const { return m_reset; }

    // Runs the search with the criteria as they stand.
    void Search();
    // Empties every criterion.
    void ResetSearch();
    // The font colour of a view row: green for a part at or below its minimum stock.
    QColor RowColor(int row) const;

private:
    void AddCommands();
    QWidget* CreateSearchPanel();
    void SetUpGrid();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void FindClick();

    TPartsSet m_parts;
    DataSource* m_searchSource;
    QList<QLineEdit*> m_texts;
    QComboBox* m_class = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_stock = nullptr;
    QLineEdit* m_keyword = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_reset = nullptr;
};
