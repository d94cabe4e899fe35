/*
 * Builds and runs the delete statements that clear data. The business scope empties the usage,
 * change, repair, care-record, accident and spare-part tables, and the everything scope also
 * removes rights, every operator but sa, departments, equipment with its logs, images and files,
 * and parts. ClearData runs the list from ClearingStatements in one TransactionGuard on the shared
 * DB, so the order of the list is the order of execution.
 */
#include "DataClearing.h"

#include "data/Database.h"

QStringList ClearingStatements(TClearScope scope) {
    QStringList statements = {
        QStringLiteral("delete from partuse"),   QStringLiteral("delete from changes"),
        QStringLiteral("delete from repairs"),   QStringLiteral("delete from carecords"),
        QStringLiteral("delete from accidents"), QStringLiteral("delete from careitems"),
        QStringLiteral("delete from partfixs"),  QStringLiteral("delete from partrepairs"),
        QStringLiteral("delete from partindl"),  QStringLiteral("delete from partin"),
    };
    if (scope == TClearScope::Everything) {
        statements << QStringLiteral("delete from coderight")
                   << QStringLiteral("delete from operator where LoginId<>'sa'")
                   << QStringLiteral("delete from department")
                   << QStringLiteral("delete from eqievents")
                   << QStringLiteral("delete from equiplogsdl")
                   << QStringLiteral("delete from equiplogs")
                   << QStringLiteral("delete from accessories")
                   << QStringLiteral("delete from eqimages")
                   << QStringLiteral("delete from eqifile")
                   << QStringLiteral("delete from equipments")
                   << QStringLiteral("delete from parts");
    }
    return statements;
}

void ClearData(TClearScope scope) {
    TransactionGuard transaction(DB);
    for (const QString& statement : ClearingStatements(scope))
        DB.ExecSQL(statement);
    // Commit is reached only when every ExecSQL has returned; an exception leaves the guard
    // uncommitted.
    transaction.Commit();
}
