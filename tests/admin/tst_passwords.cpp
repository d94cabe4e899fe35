/*
 * Checks how operator passwords are stored and checked. A digest carries a tag, an iteration
 * count, a random salt and the derived key; stored text that is not a well-formed digest is
 * compared as plain text; a plain password becomes a digest once a login has proven it. Records
 * are written through TOperatorSet and TOperator, then read back straight from the operator table
 * to see what was stored. Further tests cover logins found regardless of case through a lowercase
 * index, and how UpgradeSchema brings an older operator table to that state.
 */
#include "EngineTest.h"
#include "OldSchema.h"

#include "admin/Operator.h"
#include "admin/PasswordHash.h"
#include "admin/SchemaUpgrade.h"
#include "data/Schema.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Reads the password column as stored, bypassing TOperator, so a test sees a digest or plain text
// exactly.
QString StoredPassword(const QString& login) {
    ScratchSet.Open(QStringLiteral("select [Password] from operator where LoginId=:LoginId"),
                    {DBParam(QStringLiteral("LoginId"), login)});
    return ScratchSet.DataSet().Fields(0).AsString();
}

// Writes the password unhashed so a test can start from plain text; a null QVariant stores NULL.
void StorePlain(const QString& login, const QVariant& password) {
    DB.ExecSQL(QStringLiteral("insert into operator(LoginId,[Password],Name,Rights)"
                              "values(:LoginId,:Password,'','')"),
               {DBParam(QStringLiteral("LoginId"), login), DBParam(QStringLiteral("Password"), password)});
}

TOperator Loaded(const QString& login) {
    TOperator op;
    op.Load(login);
    return op;
}

// The plan the engine chooses for the login's lookup, one line of text.
QString LookupPlan(TestEngine engine) {
    const QString lookup =
        QStringLiteral("select LoginId from operator where lower(LoginId)=lower('SA')");
    QSqlQuery query(DB.Connection());
    if (engine == TestEngine::PostgreSQL) {
        // The table holds a handful of rows; the planner is told a scan costs more than it does.
        query.exec(QStringLiteral("set enable_seqscan = off"));
        query.exec(QStringLiteral("explain ") + lookup);
    } else {
        query.exec(QStringLiteral("explain query plan ") + lookup);
    }
    QStringList plan;
    // Takes each plan row's last column: PostgreSQL's explain gives one column, and in SQLite's
    // query plan the detail text is the last one.
    while (query.next())
        plan.append(query.value(query.record().count() - 1).toString());
    return plan.join(u' ');
}

} // namespace

class tst_Passwords : public QObject {
    Q_OBJECT
public:
    explicit tst_Passwords(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void digestFormat();
    void matches_data();
    void matches();
    void operatorSetStoresDigests();
    void untouchedPasswordKeepsOtherWorkstationsChange();
    void plainPasswordUpgradedAfterCheck_data();
    void plainPasswordUpgradedAfterCheck();
    void upgradeLeavesPasswordChangedMeanwhile();
    void loginIgnoresCase_data();
    void loginIgnoresCase();
    void secondSpellingOfLoginRefused();
    void loginLookupUsesIndex();
    void olderDatabaseUpgraded();
    void olderDatabaseWithTwoSpellings();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_Passwords::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
}

void tst_Passwords::cleanup() {
    m_db.reset();
}

void tst_Passwords::digestFormat() {
    const QString first = HashPassword(QStringLiteral("pw"));
    const QString second = HashPassword(QStringLiteral("pw"));
    // The salt is 16 bytes, which gives 24 base64 characters: 22 plus two padding. The key is 32
    // bytes, which gives 44: 43 plus one. The whole digest is 13+1+6+1+24+1+44 = 90 characters.
    static const QRegularExpression format(
        QStringLiteral("^pbkdf2-sha256\\$100000\\$[A-Za-z0-9+/]{22}==\\$[A-Za-z0-9+/]{43}=$"));
    QVERIFY2(format.match(first).hasMatch(), qPrintable(first));
    QVERIFY2(first != second, "each digest has its own salt");
    QVERIFY(IsPasswordHash(first));
    QVERIFY(PasswordMatches(QStringLiteral("pw"), second));
    // 200 matches the width olderDatabaseUpgraded accepts for an upgraded password column; a
    // 90-character digest overflows the 50-wide column of an older table.
    QVERIFY(first.size() <= 200);
}

void tst_Passwords::matches_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("digest");
    QTest::addColumn<bool>("matches");
    // PBKDF2-HMAC-SHA256, "passwd", "salt", 1 iteration (RFC 7914 section 11), first 32 bytes.
    const QString rfc = QStringLiteral("pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=");
    const QString chinese = QStringLiteral(
        "pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$FN/YRwbrqMjGd663C+f2ni5YBVGooq4Wv5xZfOeBEmg=");
    // Checking against a digest is case-sensitive, and typing the stored digest itself never
    // counts as the password.
    QTest::newRow("reference digest") << rfc << "passwd" << true << true;
    QTest::newRow("reference digest, other case") << rfc << "PASSWD" << true << false;
    QTest::newRow("reference digest, the digest typed") << rfc << rfc << true << false;
    QTest::newRow("Chinese password as UTF-8") << chinese << "密码" << true << true;
    QTest::newRow("Chinese digest, wrong") << chinese << "密玛" << true << false;
    // When IsPasswordHash is false, the stored text must equal the typed text exactly, with no
    // case folding and no trimming.
    QTest::newRow("plain, as typed") << "pw-li" << "pw-li" << false << true;
    QTest::newRow("plain, other case") << "pw-li" << "PW-LI" << false << false;
    QTest::newRow("plain empty") << "" << "" << false << true;
    QTest::newRow("plain empty, blank typed") << "" << " " << false << false;
    // Malformed digests (three parts, a short key, zero iterations or another tag) are not
    // digests. They match only when typed character for character.
    QTest::newRow("tag with three parts is text")
        << "pbkdf2-sha256$1$c2FsdA==" << "pbkdf2-sha256$1$c2FsdA==" << false << true;
    QTest::newRow("short digest is text") << "pbkdf2-sha256$1$c2FsdA==$AAAA" << "passwd" << false << false;
    QTest::newRow("zero iterations is text")
        << "pbkdf2-sha256$0$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=" << "passwd" << false
        << false;
    QTest::newRow("other tag is text")
        << "pbkdf2-sha1$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=" << "passwd" << false
        << false;
}

void tst_Passwords::matches() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, digest);
    QFETCH(bool, matches);
    QCOMPARE(IsPasswordHash(stored), digest);
    QCOMPARE(PasswordMatches(typed, stored), matches);
}

void tst_Passwords::operatorSetStoresDigests() {
    TOperatorSet operators;
    operators.Insert("li", "pw-li", ",118,", QString(), QString(), "李");
    const QString inserted = StoredPassword("li");
    QVERIFY2(IsPasswordHash(inserted), qPrintable(inserted));
    QVERIFY(PasswordMatches("pw-li", inserted));
    // The set's own field holds the digest afterwards, not the text that was passed in.
    QCOMPARE(operators.PasswordFld->AsString(), inserted);

    operators.Update("li", "新密码", ",119,", QString(), QString(), "李四");
    const QString updated = StoredPassword("li");
    QVERIFY(IsPasswordHash(updated));
    QVERIFY(PasswordMatches("新密码", updated));
    QVERIFY(!PasswordMatches("pw-li", updated));

    // The stored text handed back unchanged, as the editor does when nobody retyped it.
    operators.Update("li", updated, ",118,", QString(), QString(), "李");
    // Handing back the digest keeps it as it is rather than hashing it again, so the previous
    // password still works.
    QCOMPARE(StoredPassword("li"), updated);
    QVERIFY(Loaded("li").CheckPassword("新密码"));

    TOperator li = Loaded("li");
    li.SetPassword("第三个");
    // SetPassword writes to the table and refreshes Password on the object, as the comparison with
    // the stored text shows.
    QVERIFY(IsPasswordHash(li.Password));
    QCOMPARE(StoredPassword("li"), li.Password);
    QVERIFY(Loaded("li").CheckPassword("第三个"));
    QVERIFY(!Loaded("li").CheckPassword(li.Password));
}

// Another workstation sets li's password while this one edits his name only.
void tst_Passwords::untouchedPasswordKeepsOtherWorkstationsChange() {
    TOperatorSet operators;
    operators.Insert("li", "pw-li", QString(), QString(), QString(), "李");
    const QString shown = operators.PasswordFld->AsString();
    Loaded("li").SetPassword("elsewhere");
    // shown is the digest written at insert. Handing it back must leave the newer password alone
    // rather than restore the old one.
    operators.Update("li", shown, QString(), QString(), QString(), "李四");
    QCOMPARE(Loaded("li").Name, QStringLiteral("李四"));
    QVERIFY(Loaded("li").CheckPassword("elsewhere"));
}

void tst_Passwords::plainPasswordUpgradedAfterCheck_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("plain") << QVariant(QStringLiteral("pw-li")) << "pw-li";
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << "";
    // A NULL column counts as an empty password.
    QTest::newRow("null") << QVariant() << "";
    const QString chinese(50, QChar(0x5BC6));
    QTest::newRow("Chinese, 50 characters") << QVariant(chinese) << chinese;
}

void tst_Passwords::plainPasswordUpgradedAfterCheck() {
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    StorePlain("li", stored);
    TOperator li = Loaded("li");
    QVERIFY(li.CheckPassword(typed));
    // UpgradePassword takes the typed text that has just passed CheckPassword and rewrites the
    // column as its digest.
    li.UpgradePassword(typed);
    const QString digest = StoredPassword("li");
    QVERIFY2(IsPasswordHash(digest), qPrintable(digest));
    QCOMPARE(li.Password, digest);
    QVERIFY(Loaded("li").CheckPassword(typed));
    QVERIFY(!Loaded("li").CheckPassword(typed + u'x'));

    li.UpgradePassword(typed);  // a digest stays as it is
    QCOMPARE(StoredPassword("li"), digest);
}

void tst_Passwords::upgradeLeavesPasswordChangedMeanwhile() {
    StorePlain("li", QStringLiteral("old"));
    TOperator li = Loaded("li");
    QVERIFY(li.CheckPassword("old"));
    DB.ExecSQL("update operator set [Password]='new' where LoginId='li'");
    // The column no longer holds the plain text that was checked, so the upgrade must not write a
    // digest over the newer value.
    li.UpgradePassword("old");
    QCOMPARE(StoredPassword("li"), QStringLiteral("new"));
}

void tst_Passwords::loginIgnoresCase_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("sa as SA") << "SA" << "sa";
    QTest::newRow("sa as Sa") << "Sa" << "sa";
    QTest::newRow("Zhang as stored") << "Zhang" << "Zhang";
    QTest::newRow("Zhang as zHANG") << "zHANG" << "Zhang";
    // Only case is ignored: a trailing blank is not trimmed, and % is not taken as a wildcard.
    QTest::newRow("a trailing blank is another login") << "sa " << "";
    QTest::newRow("a pattern is no login") << "z%" << "";
}

void tst_Passwords::loginIgnoresCase() {
    QFETCH(QString, typed);
    QFETCH(QString, loaded);
    TOperatorSet().Insert("Zhang", "pw", ",118,", QString(), QString(), "张");
    const TOperator op = Loaded(typed);
    QCOMPARE(op.LoginId, loaded);
    // The test expects sa to accept an empty password after CreateSchema, and Zhang to accept pw.
    // A login that was not found must fail the check.
    QCOMPARE(op.CheckPassword(loaded == u"sa" ? "" : "pw"), !loaded.isEmpty());
    if (!loaded.isEmpty()) QCOMPARE(op.IsSa(), loaded == u"sa");
}

void tst_Passwords::secondSpellingOfLoginRefused() {
    TOperatorSet operators;
    operators.Insert("zhang", "pw", QString(), QString(), QString(), "张");
    try {
        operators.Insert("ZHANG", "other", QString(), QString(), QString(), "另一个");
        QFAIL("a second spelling of a login was stored");
    } catch (const EDatabaseError& e) {
        // The second spelling is rejected as a duplicate key by the lowercase login index, and the
        // first row stays alone.
        QVERIFY2(e.DuplicateKey(), qPrintable(e.Message()));
    }
    QCOMPARE(ScalarInt("select count(*) from operator where lower(LoginId)='zhang'"), 1);
}

void tst_Passwords::loginLookupUsesIndex() {
    const QString plan = LookupPlan(m_engine);
    // Lookups compare lower(LoginId), so only an index on that expression can serve them; the plan
    // must name it.
    QVERIFY2(plan.contains(QStringLiteral("ix_operator_loginid_lower")), qPrintable(plan));
}

void tst_Passwords::olderDatabaseUpgraded() {
    MakeOperatorTableOld(m_engine);
    StorePlain("li", QStringLiteral("pw-li"));
    // The old table has no lowercase login index yet.
    QVERIFY(LowerLoginIndex(m_engine).isEmpty());
    if (m_engine == TestEngine::PostgreSQL) {
        // The old PostgreSQL column is 50 wide, too narrow for a 90-character digest, so setting a
        // password fails until the upgrade.
        QCOMPARE(PasswordWidth(m_engine), 50);
        // What an upgraded login would write does not fit yet.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Loaded("li").SetPassword("pw"));
    }
    UpgradeSchema(DB);
    UpgradeSchema(DB);  // nothing left to do the second time
    const QString index = LowerLoginIndex(m_engine);
    QVERIFY2(index.contains(QStringLiteral("unique")), qPrintable(index));
    QVERIFY(PasswordWidth(m_engine) == 0 || PasswordWidth(m_engine) == 200);
    // The upgrade leaves plain passwords as they are; only a later successful login turns them
    // into digests.
    QCOMPARE(StoredPassword("li"), QStringLiteral("pw-li"));
    TOperator li = Loaded("LI");
    QVERIFY(li.CheckPassword("pw-li"));
    li.UpgradePassword("pw-li");
    QVERIFY(IsPasswordHash(StoredPassword("li")));
    QVERIFY(LookupPlan(m_engine).contains(QStringLiteral("ix_operator_loginid_lower")));
}

// Logins once compared with regard to case: "Li" and "li" may both be stored. Both stay, each
// logs in under its own spelling, and a third spelling finds nobody.
void tst_Passwords::olderDatabaseWithTwoSpellings() {
    MakeOperatorTableOld(m_engine);
    StorePlain("Li", QStringLiteral("upper"));
    StorePlain("li", QStringLiteral("lower"));
    UpgradeSchema(DB);
    const QString index = LowerLoginIndex(m_engine);
    // Two rows share the lowercase form li, so the upgrade still creates the index, but without
    // uniqueness.
    QVERIFY2(!index.isEmpty() && !index.contains(QStringLiteral("unique")), qPrintable(index));
    QVERIFY(Loaded("Li").CheckPassword("upper"));
    QVERIFY(Loaded("li").CheckPassword("lower"));
    QVERIFY(Loaded("LI").LoginId.isEmpty());
}

LANYUE_ENGINE_TEST_MAIN(tst_Passwords)
#include "tst_passwords.moc"
