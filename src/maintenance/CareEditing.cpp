/*
 * Opens the dialogs that add, change and delete care items and care records. Each function first
 * checks the operator's right. It then checks that the set has a current row, and builds the data
 * to edit from that row. The editor it opens gets a callback that saves back through the set, so
 * confirming the dialog is what writes to the database. The return values are dialog results, and
 * a failed check returns QDialog::Rejected without opening anything. Deletes ask the operator
 * first and show any exception instead of passing it on.
 */
#include "CareEditing.h"

#include "CareitemEditorFrm.h"
#include "CareitemPickerFrm.h"
#include "CareitemSet.h"
#include "CarecordEditorFrm.h"
#include "CarecordSet.h"
#include "admin/Operator.h"
#include "data/jtLib.h"
#include "equipment/AssetPickerFrm.h"
#include "platform/Exceptions.h"

namespace {

// Both rights are passed to CurrentOperator.CheckRight: one guards care items, the other care
// records.
constexpr int kItemRight = 143;
constexpr int kRecordRight = 144;

// A closed set counts the same as an empty one, so GetData is never read from a set that has no
// row.
bool HasRows(const DataSet& data) {
    return data.Active() && !data.IsEmpty();
}

// Every care record dialog goes through here, so the record right is checked in one place. A
// refused operator gets Rejected and no window opens.
int RecordEditor(const TCareitemData& item, const TCarecordData& record, const TCarecordEdited& edited,
                 QWidget* parent) {
    if (!CurrentOperator.CheckRight(kRecordRight, false)) return QDialog::Rejected;
    TCarecordEditorFrm editor(item, record, edited, parent);
    return editor.exec();
}

} // namespace

// A new item starts empty and tied to assetId, while an existing item is a copy of the current
// row. The save callback captures isNew, so the same editor either inserts or updates the item.
int EditCareitem(TCareitemSet& items, bool isNew, int assetId, QWidget* parent) {
    if (!CurrentOperator.CheckRight(kItemRight, false)) return QDialog::Rejected;
    // Only editing needs a current row; a new item can be added to an empty list.
    if (!isNew && !HasRows(items.Query())) return QDialog::Rejected;
    TCareitemData item;
    if (isNew) item.ciAssetId = assetId;
    else item = items.GetData();
    TCareitemEditorFrm editor(item.ciAssetId, item, [&items, isNew](const TAssetData& asset,
                                                                    const TCareitemData& typed) {
        return items.Save(isNew, asset, typed);
    }, parent);
    return editor.exec();
}

// Adds a record to the current item. It saves through the item set with true for a new record, not
// through a record set.
int AddItemCarecord(TCareitemSet& items, QWidget* parent) {
    if (!HasRows(items.Query())) return QDialog::Rejected;
    return RecordEditor(items.GetData(), TCarecordData(),
                        [&items](const TAssetData& asset, const TCareitemData&, const TCarecordData& record) {
                            return items.SaveLastCare(true, asset, record);
                        }, parent);
}

int EditLastCarecord(TCareitemSet& items, QWidget* parent) {
    if (!HasRows(items.Query())) return QDialog::Rejected;
    // A ciLastCareId of zero or below means the item has no last record to open.
    if (items.ciLastCareIdFld->AsInteger() <= 0) {
        ShowMessage(QStringLiteral("\r对不起,没有发现上一次保养记录."), QMessageBox::Information, QMessageBox::Ok);
        return QDialog::Rejected;
    }
    return RecordEditor(items.GetData(), items.GetLastCare(),
                        [&items](const TAssetData& asset, const TCareitemData&, const TCarecordData& record) {
                            return items.SaveLastCare(false, asset, record);
                        }, parent);
}

// Needs no row check, because the caller supplies the item. The callback saves with the item the
// editor passes back.
int AddCarecord(TCarecordSet& records, const TCareitemData& item, QWidget* parent) {
    return RecordEditor(item, TCarecordData(),
                        [&records](const TAssetData& asset, const TCareitemData& chosen,
                                   const TCarecordData& record) {
                            return records.Save(true, asset, chosen, record);
                        }, parent);
}

// The item shown in the editor is read from the record's own row, which carries the item's
// columns.
int EditCarecord(TCarecordSet& records, QWidget* parent) {
    if (!HasRows(records.Query())) return QDialog::Rejected;
    return RecordEditor(records.GetItemData(), records.GetData(),
                        [&records](const TAssetData& asset, const TCareitemData& item,
                                   const TCarecordData& record) {
                            return records.Save(false, asset, item, record);
                        }, parent);
}

// The operator picks a machine, then one of that machine's care items, then adds a record to it.
// When the list has a row, its machine and item are preselected; otherwise -1 and 0 are passed.
// The right is checked before the pickers so a refused operator does not go through them, and
// RecordEditor checks it again.
void PickAndAddCarecord(TCarecordSet& records, QWidget* parent) {
    if (!CurrentOperator.CheckRight(kRecordRight, false)) return;
    const bool current = HasRows(records.Query());
    const int assetId = current ? records.crAssetIdFld->AsInteger() : -1;
    const int itemId = current ? records.crItemIdFld->AsInteger() : 0;
    PickAsset(assetId, [&records, itemId, parent](const TAssetData& asset) {
        PickCareitem(asset.Id, itemId, [&records, parent](const TCareitemData& item) {
            AddCarecord(records, item, parent);
            return 0;
        }, parent);
        return 0;
    }, parent);
}

// The warning says that the item's care records go with it. An exception from Delete is shown and
// the function returns normally.
void DeleteCareitem(TCareitemSet& items) {
    if (!HasRows(items.Query())) return;
    const QString warning = QStringLiteral("\r\n您确定要删除该保养点吗? 这将包括相关的保养记录等信息\t\t");
    if (ShowMessage(warning, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    try {
        items.Delete();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

// Returns true only when the set reports the row deleted. It returns false on an empty set, a
// refused confirmation or an exception.
bool DeleteCarecord(TCarecordSet& records) {
    if (!HasRows(records.Query())) return false;
    if (!Confirm(QStringLiteral("确定要删除该保养记录吗?"))) return false;
    bool deleted = false;
    try {
        deleted = records.Delete();
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
    // Delete returned false without throwing, so nothing went wrong that can be shown; the
    // operator is asked to refresh and check.
    if (!deleted)
        ShowMessage(QStringLiteral("\r操作失败, 没有返回成功标志, 请刷新检查."), QMessageBox::Warning,
                    QMessageBox::Ok);
    return deleted;
}
