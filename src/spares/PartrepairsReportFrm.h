/*
 * Declares the part repair list window. It owns the repair set, whose Where holds the panel's
 * conditions. The panel widgets stay null until FillPanel creates them in the constructor. The
 * accessors expose the set, the conditions and each panel widget. AddClick and EditClick override
 * the base commands for adding and editing.
 */
#pragma once

#include "PartRecordsFrm.h"
#include "PartrepairsSet.h"

class QComboBox;
class QLineEdit;
class TjtDateTimePicker;

// "备件维修": repairs of spare parts, narrowed by the search panel above the list.
class TPartrepairsReportFrm : public TPartRecordsFrm {
    Q_OBJECT
public:
    explicit TPartrepairsReportFrm(QWidget* parent = nullptr);
    ~TPartrepairsReportFrm() override;

    TPartrepairsSet& Partrepairs() { return m_partrepairs; }
    TPartrepairsWhere& Where() { return m_partrepairs.Where; }

    TjtDateTimePicker* DateFromEdit() const { return m_dateFrom; }
    TjtDateTimePicker* DateToEdit() const { return m_dateTo; }
    QComboBox* RepairmanCombo() const { return m_repairman; }
    QLineEdit* TroublesEdit() const { return m_troubles; }
    QLineEdit* DetailsEdit() const { return m_details; }
    QLineEdit* NotesEdit() const { return m_notes; }

protected:
    void AddClick() override;
    void EditClick() override;

private:
    void FillPanel();
    int Edit(bool isNew, const TPartData& part);

    TPartrepairsSet m_partrepairs;
    TjtDateTimePicker* m_dateFrom = nullptr;
    TjtDateTimePicker* m_dateTo = nullptr;
    QComboBox* m_repairman = nullptr;
    QLineEdit* m_troubles = nullptr;
    QLineEdit* m_details = nullptr;
    QLineEdit* m_notes = nullptr;
};
