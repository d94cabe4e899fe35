#pragma once

// The set-up the ledger benches share: the row count and engine from the arguments
// (100,000 machines on SQLite by default), and a fresh database filled and loaded the way
// the program loads it before a window opens.

#include "TestDatabase.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "equipment/DeptSet.h"
#include "equipment/SystatuSet.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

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

// Opens a window at a workstation's size and lets it paint, as a user opening it sees it.
template <typename Window> void ShowWindow() {
    Window window;
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
}

// The best of three runs, in milliseconds.
inline double BestOf3(const std::function<void()>& run) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The raw baseline: the statement read by a bare forward-only QSqlQuery touching every column.
// Returns the rows read.
inline int ReadEveryColumn(const QString& sql) {
    QSqlQuery q(DB.Connection());
    q.setForwardOnly(true);
    q.exec(sql);
    const int columns = q.record().count();
    qint64 touched = 0;
    int rows = 0;
    for (; q.next(); ++rows)
        for (int i = 0; i < columns; ++i) touched += q.value(i).isValid();
    if (touched == 0) std::printf("nothing read\n");
    return rows;
}

inline void ReportRatio(const char* what, double ours, double raw, double aim) {
    std::printf("%-34s %8.0f ms   baseline %8.0f ms   ratio %.2f  (aim <= %.1f)\n", what, ours, raw,
                ours / raw, aim);
}
