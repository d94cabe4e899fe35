/*
 * Prints labels for machines chosen in a list, under the asset label group. Depending on the
 * selection and the user's answer, either the list's own data set is printed whole or the selected
 * rows are first copied into a local data set with matching fields. CopyRows does that copy and
 * can be used on its own.
 */
#include "AssetPrintLabels.h"

#include "data/jtLib.h"
#include "platform/dataset/DataSet.h"
#include "ui/Printing.h"

#include <QMessageBox>

#include <vector>

namespace {

enum class Choice { Selected, All, Cancel };

// The question is asked only for one selected row in a list of more: e.g. 1 of 5 asks, 3 of 5
// prints the 3, 0 selected prints all, 1 of 1 prints that one.
Choice AskRows(int selected, int all) {
    if (selected != 1 || all <= 1) return selected == 0 ? Choice::All : Choice::Selected;
    const auto answer = ShowMessage(
        QStringLiteral("只选中了一台设备.\r\n\r\n点击\"是\"打印列表中全部 %1 台设备的标签,点击\"否\"只打印选中设备的标签.")
            .arg(all),
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) return Choice::All;
    return answer == QMessageBox::No ? Choice::Selected : Choice::Cancel;
}

} // namespace

void CopyRows(const DataSet& from, const QList<int>& rows, DataSet& to) {
    // The target's fields are replaced by the source's each time.
    to.Close();
    to.ClearFields();
    for (int i = 0; i < from.FieldCount(); ++i) {
        const Field& f = from.Fields(i);
        // Lookup and calculated fields become plain string fields in the copy, so they hold stored
        // values and are not computed again.
        const FieldKind kind = f.IsLookup() || f.Calculated() ? FieldKind::String : f.Kind();
        Field* copy = to.AddField(kind, f.FieldName(), f.Size(), f.Visible(), f.DisplayLabel());
        copy->SetDisplayFormat(f.DisplayFormat());
    }
    to.CreateDataSet();
    to.BeginLoad();
    // Rows are copied in the given order; a row listed twice is copied twice.
    for (const int row : rows) {
        std::vector<QVariant> values;
        values.reserve(size_t(from.FieldCount()));
        for (int i = 0; i < from.FieldCount(); ++i) values.push_back(from.ValueAt(row, i));
        to.LoadRow(values);
    }
    to.EndLoad();
}

void PrintAssetLabels(DataSet& assets, const QList<int>& selectedRows, QWidget* owner) {
    if (!assets.Active()) return;
    const Choice choice = AskRows(int(selectedRows.size()), assets.RecordCount());
    if (choice == Choice::Cancel) return;
    if (choice == Choice::All) {
        TPrinting::Print(TPrintDeclaration(kAssetLabelGroup, {&assets}), owner);
        return;
    }
    DataSet chosen;
    CopyRows(assets, selectedRows, chosen);
    TPrinting::Print(TPrintDeclaration(kAssetLabelGroup, {&chosen}), owner);
}
