#pragma once

// The set-up the ledger benches share: the row count and engine from the arguments
// (100,000 machines on SQLite by default), and a fresh database filled and loaded the way
// the program loads it before a window opens.

#include "TestDatabase.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "equipment/DeptSet.h"
#include "equipment/SystatuSet.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

struct TLedgerBench {
    int Rows = 100000;
    TestEngine Engine = TestEngine::SQLite;
    std::unique_ptr<TestDatabase> Database;
};

// Null, after saying why, when the engine cannot be used.
inline std::unique_ptr<TLedgerBench> PrepareLedgerBench(int argc, char* argv[],
                                                        const std::function<void(int rows)>& fill) {
    auto bench = std::make_unique<TLedgerBench>();
    if (argc > 1) bench->Rows = std::max(1, std::atoi(argv[1]));
    if (argc > 2 && QByteArray(argv[2]) == "postgresql") bench->Engine = TestEngine::PostgreSQL;
    const QString why = TestDatabase::Unavailable(bench->Engine);
    if (!why.isEmpty()) {
        std::printf("%s\n", qPrintable(why));
        return nullptr;
    }
    bench->Database = std::make_unique<TestDatabase>(bench->Engine);
    CreateSchema(DB);
    fill(bench->Rows);
    DeptSet.LoadAll();
    SystatuSet.Load();
    CurrentOperator.Load(QStringLiteral("sa"));
    std::printf("engine %s, %d machines\n", qPrintable(EngineName(bench->Engine)), bench->Rows);
    return bench;
}
