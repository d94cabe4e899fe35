/*
 * Presents a TPartuseSet as a bill's lines. The bill column decides whether Load opens by repair
 * or by care record. Add runs the part picker and opens one editor per picked part, Change edits
 * the current line, and Remove deletes it after asking. InstallPartuseLines registers a maker with
 * TBillFrm that builds these lines for each bill column.
 */
#include "PartuseLines.h"

#include "PartPickerFrm.h"
#include "PartuseEditorFrm.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"

TPartuseLines::TPartuseLines(const QString& billColumn)
    : m_byRepair(billColumn == QStringLiteral("RepairId")) {}

void TPartuseLines::Load(int billKey) {
    try {
        if (m_byRepair) m_usage.OpenByRepair(billKey);
        else m_usage.OpenByCarecord(billKey);
    } catch (const EAbort&) {
        // The refused statement has been shown; the bill shows no lines.
    }
}

// The set has shown what went wrong; the editor closes either way.
bool TPartuseLines::Save(bool isNew, const TPartindlInput& input) {
    m_usage.Save(isNew, input.Part, input.Qty, input.Note);
    return true;
}

bool TPartuseLines::Picked(const TPartData& part, QWidget* owner) {
    // The check runs against the rows loaded for this bill only.
    if (m_usage.HasPart(part.Id)) {
        ShowInfo(QStringLiteral("您已经选择了该备件, 请重新选择."));
        return false;
    }
    TPartindlInput input;
    input.Part = part;
    // A new line is linked to the repair or record passed to the last Load.
    TPartuseEditorFrm editor(input, [this](const TPartindlInput& line) { return Save(true, line); }, owner);
    editor.exec();
    // The picker stays open for the next part.
    return false;
}

void TPartuseLines::Add(QWidget* owner) {
    // Without a loaded result, for instance after a refused Load, adding does nothing.
    if (!m_usage.Query().Active()) return;
    PickPart(-1, [this, owner](const TPartData& part) { return Picked(part, owner); }, owner);
}

void TPartuseLines::Change(QWidget* owner) {
    const DataSet& data = m_usage.Query();
    if (!data.Active() || data.IsEmpty()) return;
    TPartindlInput input;
    // The editor opens with the current line's part texts, quantity and note. A positive quantity
    // makes it offer another part.
    input.Part = PartTextsOf(data);
    input.Qty = m_usage.QtyFld->AsFloat();
    input.Note = m_usage.dlNoteFld->AsString();
    TPartuseEditorFrm editor(input, [this](const TPartindlInput& line) { return Save(false, line); }, owner);
    editor.exec();
}

void TPartuseLines::Remove(QWidget* owner) {
    Q_UNUSED(owner);
    const DataSet& data = m_usage.Query();
    // Removing needs an open, non-empty result and the user's confirmation.
    if (!data.Active() || data.IsEmpty() || !ConfirmDelete()) return;
    try {
        // A false result from Delete is not reported here; only a thrown error is shown.
        m_usage.Delete();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void InstallPartuseLines() {
    // The maker receives each bill's column and builds a separate set for it.
    TBillFrm::SetLinesMaker([](const QString& billColumn) -> std::unique_ptr<TBillLines> {
        return std::make_unique<TPartuseLines>(billColumn);
    });
}
