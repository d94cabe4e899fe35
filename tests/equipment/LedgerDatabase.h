#pragma once

// Where the ledger's window tests start: a fresh database on the engine with the given
// departments, the application-wide sets read from it and the operator sa without restrictions.

#include "TestDatabase.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "equipment/DeptSet.h"
#include "equipment/SystatuSet.h"

#include <initializer_list>
#include <memory>
#include <utility>

inline std::unique_ptr<TestDatabase> LedgerDatabase(
    TestEngine engine, std::initializer_list<std::pair<const char*, const char*>> departments) {
    auto db = std::make_unique<TestDatabase>(engine);
    CreateSchema(DB);
    DB.ExecSQL("delete from department");
    for (const auto& [code, name] : departments)
        DB.ExecSQL("insert into department(Code,Name)values(:C,:N)",
                   {DBParam("C", QString::fromUtf8(code)), DBParam("N", QString::fromUtf8(name))});
    DeptSet.LoadAll();
    SystatuSet.Load();
    KeyValue2.DataSet().Close();
    CurrentOperator.Load("sa");
    Restrictions = TOperatorRestrictions();
    AppLabels = TAppLabels();
    return db;
}
