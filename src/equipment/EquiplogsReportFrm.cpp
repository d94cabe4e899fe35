/*
 * A log window lists the machine change log. CreateWindow binds the report's query and its Where.
 * Each Add call binds one filter input to a Where field. OpenLog reruns the query under the
 * current conditions.
 */
#include "EquiplogsReportFrm.h"

#include "AssetsSet.h"

#include <tuple>

namespace {

// Layout and report-group ids handed to CreateWindow.
constexpr int kLayoutId = 117;
constexpr int kReportGroup = 113;

// The items an update can name: the labels of the ledger's shown fields.
QStringList ItemLabels() {
    // A temporary TAssetsSet is built only to read its field labels.
    TAssetsSet assets;
    QStringList labels;
    assets.GetFieldLabels(labels, true, true);
    return labels;
}

} // namespace

TEquiplogsReportFrm::TEquiplogsReportFrm(QWidget* parent) : TLogListFrm(parent) {
    setWindowTitle(QStringLiteral("设备修改日志"));
    setObjectName(QStringLiteral("EquiplogsReportFrm"));
    TEquiplogsWhere& where = m_report.Where;
    CreateWindow(m_report.Query(), where, kLayoutId, kReportGroup);
    // The two pickers bound the update time, filling UpdateTime1 and UpdateTime2.
    std::tie(m_timeFrom, m_timeTo) =
        AddDateRange(QStringLiteral("修改时间"), *where.UpdateTime1Fld, *where.UpdateTime2Fld);
    // The item combo offers the ledger's field labels and filters FldLabel exactly.
    m_item = AddCombo(QStringLiteral("修改项目"), *where.FldLabelFld, ItemLabels());
    m_oldValue = AddEdit(QStringLiteral("改前"), *where.OldValueFld);
    m_newValue = AddEdit(QStringLiteral("改后"), *where.NewValueFld);
    m_updateman = AddCombo(QStringLiteral("修改人"), *where.UpdatemanFld, OperatorLogins());
    m_computName = AddEdit(QStringLiteral("计算机名称"), *where.ComputNameFld);
    FinishLogWindow();
}

void TEquiplogsReportFrm::OpenLog() {
    // The filter inputs are bound to m_report.Where, so OpenByWhere runs with what they currently
    // hold.
    m_report.OpenByWhere();
}
