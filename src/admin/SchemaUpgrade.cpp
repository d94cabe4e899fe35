#include "SchemaUpgrade.h"

#include "data/Database.h"
#include "platform/Exceptions.h"
#include "platform/sql/SqlEngine.h"

#include <QSqlQuery>

namespace {

// The password column holds a digest of about ninety characters (see PasswordHash.h).
constexpr int kPasswordWidth = 200;

// SQLite keeps text of any length whatever the declared size; PostgreSQL enforces it.
void WidenPasswordColumn(TDatabase& db) {
    if (db.Engine().Flavor() != SqlFlavor::PostgreSQL) return;
    QSqlQuery width = db.OpenQuery(
        QStringLiteral("select character_maximum_length from information_schema.columns "
                       "where table_schema=current_schema() and table_name='operator' "
                       "and column_name='password'"),
        {});
    if (!width.next() || width.isNull(0) || width.value(0).toInt() >= kPasswordWidth) return;
    db.ExecSQL(QStringLiteral("alter table operator alter column [Password] type varchar(%1)")
                   .arg(kPasswordWidth));
}

// Logins compare without regard to case; the index on the lower-case login serves that
// comparison on both engines and keeps two spellings of one login out. Rows left with such
// spellings from before get the same index without the uniqueness.
void IndexLowerLogin(TDatabase& db) {
    const QString index =
        QStringLiteral("create %1index if not exists ix_operator_loginid_lower on operator (lower(LoginId))");
    try {
        db.ExecSQL(index.arg(QStringLiteral("unique ")));
    } catch (const EDatabaseError&) {
        db.ExecSQL(index.arg(QString()));
    }
}

} // namespace

void UpgradeSchema(TDatabase& db) {
    WidenPasswordColumn(db);
    IndexLowerLogin(db);
}
