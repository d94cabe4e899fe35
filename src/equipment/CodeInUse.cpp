/*
 * Checks a typed equipment code against the stored records, whatever its letter case, asking the
 * user when another record already has it.
 */
#include "CodeInUse.h"

#include "data/RecordSet.h"
#include "data/jtLib.h"

namespace {

bool Stored(const QString& sql, const QString& code, int id) {
    ScratchSet.Open(sql, {DBParam(QStringLiteral("Code"), code), DBParam(QStringLiteral("Id"), id)});
    return !ScratchSet.DataSet().IsEmpty();
}

} // namespace

bool ConfirmCodeInUse(const QString& code, int ownId) {
    const QString sameCode = QStringLiteral("upper(Code)=upper(:Code)");
    // Editing machine 7 whose stored code is ab1, with AB1 typed: this query finds row 7, so no
    // question is asked.
    if (ownId > 0 && Stored(QStringLiteral("select Id from equipments where Id=:Id and ") + sameCode,
                            code, ownId))
        return true;
    if (!Stored(QStringLiteral("select top 1 Id from equipments where Id<>:Id and ") + sameCode, code,
                ownId))
        return true;
    return ShowMessage(QStringLiteral("设备编号 %1 已存在，是否仍要保存?").arg(code),
                       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}
