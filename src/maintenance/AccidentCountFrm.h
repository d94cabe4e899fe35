#pragma once

#include "AccidentCountSet.h"
#include "AccidentCountWhere.h"
#include "ui/ListFrm.h"

#include <QList>
#include <QRect>
#include <QString>

class QToolButton;
class TjtDateTimePicker;

// A title standing once over adjacent shown columns whose labels share their first level
// ("事故次数|数量", "事故次数|百分比(%)").
struct TTitleGroup {
    QString Title;
    QList<int> Columns; // model columns, in the order shown
    QRect Rect;         // where it is painted: the top half of the header over those columns
};

// "事故分析": accidents counted and their losses summed over a date range, by department, grade
// and nature. Opens on the current year.
class TAccidentCountFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TAccidentCountFrm(QWidget* parent = nullptr);
    ~TAccidentCountFrm() override;

    TAccidentCountSet& Result() { return m_result; }
    TAccidentCountWhere& Where() { return m_where; }
    QWidget* DatePanel() const { return SearchPanel(); }
    TjtDateTimePicker* DateFromEdit() const { return m_dateFrom; }
    TjtDateTimePicker* DateToEdit() const { return m_dateTo; }
    QToolButton* SearchButton() const { return m_search; }
    QToolButton* ResetButton() const { return m_reset; }
    // The group titles painted over the grid's header, as the columns now stand.
    QList<TTitleGroup> TitleGroups() const;
    QWidget* TitleBand() const { return m_band; }

    void SearchClick();
    void ResetClick();

private:
    QWidget* CreateDatePanel();

    TAccidentCountSet m_result;
    TAccidentCountWhere m_where;
    TjtDateTimePicker* m_dateFrom = nullptr;
    TjtDateTimePicker* m_dateTo = nullptr;
    QToolButton* m_search = nullptr;
    QToolButton* m_reset = nullptr;
    QWidget* m_band = nullptr;
};
