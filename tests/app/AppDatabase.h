#pragma once

// The start of every whole-program window test: a fresh database with the schema, the test's
// own rows, the application-wide sets read from it, the operator sa without restrictions, and
// the picture lists the windows draw from.

#include "TestDatabase.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "admin/Options.h"
#include "data/Schema.h"
#include "equipment/DeptSet.h"
#include "equipment/SystatuSet.h"
#include "ui/PubFrm.h"

#include <functional>
#include <memory>

inline void PrepareAppDatabase(TestEngine engine, std::unique_ptr<TestDatabase>& db, std::unique_ptr<TPubFrm>& pub,
                               const std::function<void()>& rows = {}) {
    db = std::make_unique<TestDatabase>(engine);
    CreateSchema(DB);
    KeyValue2.DataSet().Close();
    Options().Reload();
    if (rows) rows();
    DeptSet.LoadAll();
    SystatuSet.Load();
    AppLabels = TAppLabels();
    CurrentOperator.Load("sa");
    Restrictions = TOperatorRestrictions();
    if (!TPubFrm::Instance()) pub = std::make_unique<TPubFrm>();
}

// One department and one machine in it.
inline void OneMachine() {
    DB.ExecSQL("insert into department(Code,Name)values('00','生产部')");
    DB.ExecSQL("insert into equipments(Id,Code,EqiName,UseDeptId,Status)values(1,'SB001','车床','00','在用')");
}
