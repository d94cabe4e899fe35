/*
 * Builds the search-panel inputs that narrow by machine and binds each to its condition field
 * through the given DataSource. They are the code, an optional name, and class and department
 * paths shown read-only beside "..." buttons. Each button calls the condition set's picker with
 * the panel's parent window. The returned struct holds the widgets and the two button rows for the
 * caller to place.
 */
#include "MachineInputs.h"

#include "AssetCondWhere.h"
#include "platform/dataset/DataSource.h"
#include "ui/ListParts.h"
#include "ui/jtEdit.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

QLineEdit* PathEdit(QWidget* panel) {
    auto* edit = new TjtEdit(panel);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TMachineInputs MachineInputs(QWidget* panel, TAssetCondWhere& where, DataSource& source, bool withName) {
    TMachineInputs inputs;
    inputs.Code = new TjtEdit(panel);
    source.Bind(inputs.Code, *where.AssetCodeFld);
    if (withName) {
        inputs.Name = new TjtEdit(panel);
        source.Bind(inputs.Name, *where.AssetNameFld);
    }
    inputs.Class = PathEdit(panel);
    source.Bind(inputs.Class, *where.AssetClassFld);
    inputs.Dept = PathEdit(panel);
    // The department path is bound by field name from the condition dataset, as the set offers no
    // typed member for it.
    source.Bind(inputs.Dept, where.DataSet().FieldByName(QStringLiteral("UseDeptPath")));
    auto* classButton = TextButton(QStringLiteral("..."), panel);
    auto* deptButton = TextButton(QStringLiteral("..."), panel);
    // The lambdas hold where and source by reference, so both must outlive the panel's buttons.
    QObject::connect(classButton, &QToolButton::clicked, panel,
                     [&where, &source, panel] { where.PickClass(source, panel->parentWidget()); });
    QObject::connect(deptButton, &QToolButton::clicked, panel,
                     [&where, &source, panel] { where.PickDept(source, panel->parentWidget()); });
    inputs.ClassRow = RangeRow(inputs.Class, classButton);
    inputs.DeptRow = RangeRow(inputs.Dept, deptButton);
    return inputs;
}
