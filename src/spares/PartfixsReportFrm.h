/*
 * Declares the installation list window, which exposes its record set, its conditions and the
 * panel's condition inputs to callers outside the window.
 */
#pragma once

#include "PartRecordsFrm.h"
#include "PartfixsSet.h"

class QLineEdit;
class TjtDateTimePicker;

// "备件安装": parts installed on equipment, narrowed by the search panel above the list.
class TPartfixsReportFrm : public TPartRecordsFrm {
    Q_OBJECT
public:
    explicit TPartfixsReportFrm(QWidget* parent = nullptr);
    ~TPartfixsReportFrm() override;

    // Where is the set's own condition object, the same one SetRecords binds the panel to.
    TPartfixsSet& Partfixs() { return m_partfixs; }
    TPartfixsWhere& Where() { return m_partfixs.Where; }

    TjtDateTimePicker* FixFromEdit() const { return m_fixFrom; }
    TjtDateTimePicker* FixToEdit() const { return m_fixTo; }
    TjtDateTimePicker* UnfixFromEdit() const { return m_unfixFrom; }
    TjtDateTimePicker* UnfixToEdit() const { return m_unfixTo; }
    QLineEdit* ReasonEdit() const { return m_reason; }
    QLineEdit* RemarksEdit() const { return m_remarks; }
    QLineEdit* AssetEdit() const { return m_asset; }

    void PickAssetClick();

protected:
    void AddClick() override;
    void EditClick() override;

private:
    void FillPanel();
    int Edit(bool isNew);

    // Owned by the window and constructed before the constructor body runs, so SetRecords can take
    // a reference to it and to its Where.
    TPartfixsSet m_partfixs;
    TjtDateTimePicker* m_fixFrom = nullptr;
    TjtDateTimePicker* m_fixTo = nullptr;
    TjtDateTimePicker* m_unfixFrom = nullptr;
    TjtDateTimePicker* m_unfixTo = nullptr;
    QLineEdit* m_reason = nullptr;
    QLineEdit* m_remarks = nullptr;
    QLineEdit* m_asset = nullptr;
};
