/*
 * Shows one care record as a bill: a machine header, then the item and record fields read from the
 * record set. LoadKey loads a record by its key and ShowRest fills the two text boxes. The new,
 * edit and delete commands use the shared care editing functions, and the prior and next keys come
 * from the record set.
 */
#include "CarecordBillFrm.h"

#include "CareEditing.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace {
// This report group is passed to SetPartLines together with the CarecordId column.
constexpr int kReportGroup = 127;
}

TCarecordBillFrm::TCarecordBillFrm(QWidget* parent)
    : TMachineBillFrm(QStringLiteral("设备保养单"), QStringLiteral("新建"), parent) {
    setObjectName(QStringLiteral("CarecordBillFrm"));
    SetPartLines(QStringLiteral("CarecordId"), kReportGroup);
    SetParts({CreateMachineHeader(), CreateBody()});
    // The window is taller when Lines() reports that the part lines are shown.
    resize(760, Lines() ? 680 : 520);
}

QWidget* TCarecordBillFrm::CreateBody() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    AddShownFields(grid, {{"保养名称", "ciCarename"}, {"定检天数", "ciFixedays"}, {"保养项目", "ciCareitem"},
                          {"计划工时", "ciPlanhours"}, {"保养日期", "crCaredate"}, {"保养人", "crCareman"}});
    m_works = AddMemo(grid, 3, QStringLiteral("保养说明"));
    m_work = AddMemo(grid, 4, QStringLiteral("工作内容"));
    grid->setRowStretch(4, 1);
    return box;
}

// The conditions are cleared first so that only the id condition applies. The load succeeds only
// when exactly one row comes back, and an EAbort from the open counts as not found.
bool TCarecordBillFrm::LoadKey(int key) {
    m_where.Clear();
    m_where.IdFld->SetAsInteger(key);
    try {
        return m_records.Search(m_where) == 1;
    } catch (const EAbort&) {
        return false;
    }
}

// With shown false both boxes are emptied, so no text from another record stays behind.
void TCarecordBillFrm::ShowRest(bool shown) {
    const DataSet& data = m_records.Query();
    m_works->setPlainText(shown ? data.FieldByName(QStringLiteral("ciCareworks")).AsString() : QString());
    m_work->setPlainText(shown ? data.FieldByName(QStringLiteral("crCaretents")).AsString() : QString());
}

void TCarecordBillFrm::NewClick() {
    PickAndAddCarecord(m_records, this);
}

void TCarecordBillFrm::EditClick() {
    EditCarecord(m_records, this);
}

// Works like DeleteCarecord but uses the bill's own ConfirmDelete.
bool TCarecordBillFrm::DeleteClick() {
    const DataSet& data = m_records.Query();
    if (!data.Active() || data.IsEmpty() || !ConfirmDelete()) return false;
    bool deleted = false;
    try {
        deleted = m_records.Delete();
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
    if (!deleted)
        ShowMessage(QStringLiteral("\r操作失败, 没有返回成功标志, 请刷新检查."), QMessageBox::Warning, QMessageBox::Ok);
    return deleted;
}

// The bill opens as a modal window only when OpenKey finds the record.
void ShowCarecordBill(int key, QWidget* parent) {
    TCarecordBillFrm bill(parent);
    if (!bill.OpenKey(key)) {
        ShowInfo(QStringLiteral("没有找到该记录"));
        return;
    }
    bill.exec();
}
