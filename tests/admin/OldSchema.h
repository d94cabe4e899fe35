#pragma once

#include "EngineTest.h"

#include "data/RecordSet.h"

// The operator table as versions before password digests made it: a 50-character password
// column (which only PostgreSQL enforces) and no index on the lower-case login.
inline void MakeOperatorTableOld(TestEngine engine) {
    DB.ExecSQL(QStringLiteral("drop index ix_operator_loginid_lower"));
    if (engine == TestEngine::PostgreSQL)
        DB.ExecSQL(QStringLiteral("alter table operator alter column [Password] type varchar(50)"));
}

inline QString ScalarText(const QString& sql) {
    ScratchSet.Open(sql);
    return ScratchSet.DataSet().IsEmpty() ? QString() : ScratchSet.DataSet().Fields(0).AsString();
}

// The declared width of the password column; 0 on SQLite, which keeps text of any length.
inline int PasswordWidth(TestEngine engine) {
    if (engine == TestEngine::SQLite) return 0;
    return ScalarInt(QStringLiteral("select character_maximum_length from information_schema.columns "
                                    "where table_schema=current_schema() and table_name='operator' "
                                    "and column_name='password'"));
}

// How the index on the lower-case login was made, lower case; empty when there is none.
inline QString LowerLoginIndex(TestEngine engine) {
    const QString sql =
        engine == TestEngine::SQLite
            ? QStringLiteral("select sql from sqlite_master where name='ix_operator_loginid_lower'")
            : QStringLiteral("select indexdef from pg_indexes where indexname='ix_operator_loginid_lower'");
    return ScalarText(sql).toLower();
}
