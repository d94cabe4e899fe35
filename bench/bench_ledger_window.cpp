// The equipment ledger with 100,000 machines on the real schema, each step timed against a raw
// baseline in the same run: opening the list through the ledger set against a bare QSqlQuery loop
// of the same statement, opening the whole window (grid, detail panel) against the same loop,
// the login (the operator checked as the login dialog does, then the ledger opened in the main
// window and painted) against the same loop, and the find bar's keyword search against a plain
// loop over the names.
//
//   bench_ledger_window [rows] [sqlite|postgresql]   (postgresql needs LANYUE_TEST_PG)

#include "LedgerBench.h"
#include "TestDatabase.h"

#include "admin/Operator.h"
#include "data/Schema.h"
#include "equipment/AssetListFrm.h"
#include "equipment/AssetsSet.h"
#include "equipment/DeptSet.h"
#include "equipment/EquipmentCommands.h"
#include "equipment/SystatuSet.h"
#include "ui/LoginFrm.h"
#include "ui/jtComboBox.h"
#include "ui/jtEdit.h"
#include "ui/mainFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

const QString kNames[] = {QStringLiteral("数控车床"), QStringLiteral("立式铣床"), QStringLiteral("摇臂钻床"),
                          QStringLiteral("平面磨床"), QStringLiteral("加工中心"), QStringLiteral("空压机")};
const QString kStatuses[] = {QStringLiteral("在用"), QStringLiteral("闲置"), QStringLiteral("维修")};

void Fill(int rows) {
    DB.ExecSQL("delete from department");
    for (int d = 0; d < 20; ++d)
        DB.ExecSQL("insert into department(Code,Name)values(:C,:N)",
                   {DBParam("C", QStringLiteral("%1").arg(d, 2, 10, QChar(u'0'))),
                    DBParam("N", QStringLiteral("车间%1").arg(d))});
    std::mt19937 rng(7);
    DB.BeginTrans();
    for (int id = 1; id <= rows; ++id) {
        const QString name = kNames[rng() % 6] + QString::number(rng() % 1000);
        DB.ExecSQL("insert into equipments(Id,Code,EqiName,PartNo,Manufactory,Status,UseDeptId,FixPlace,"
                   "BuyDate,OriginalValue,Remark,AddTime)values(:Id,:Code,:Name,:PartNo,:Factory,:Status,:Dept,"
                   ":Place,:Buy,:Value,:Remark,:Added)",
                   {DBParam("Id", id), DBParam("Code", QStringLiteral("SB%1").arg(id, 6, 10, QChar(u'0'))),
                    DBParam("Name", name), DBParam("PartNo", QStringLiteral("CK%1").arg(rng() % 9000)),
                    DBParam("Factory", QStringLiteral("沈阳机床厂")), DBParam("Status", kStatuses[rng() % 3]),
                    DBParam("Dept", QStringLiteral("%1").arg(rng() % 20, 2, 10, QChar(u'0'))),
                    DBParam("Place", QStringLiteral("一号厂房")),
                    DBParam("Buy", QDateTime(QDate(2000, 1, 1).addDays(rng() % 9000), QTime())),
                    DBParam("Value", double(rng() % 10000000) / 100.0),
                    DBParam("Remark", QStringLiteral("定期检修,注意润滑")), DBParam("Added", QDateTime::currentDateTime())});
    }
    DB.CommitTrans();
}

// The program's own login dialog, answered as sa would answer it, without waiting for a user.
bool LoginAsSa(QWidget* parent) {
    TLoginFrm dialog(parent);
    dialog.LoginBox()->setEditText(QStringLiteral("sa"));
    dialog.PasswordBox()->clear();
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
}

// From the login to the ledger painted in the main window; the main window is made beforehand,
// as start-up makes it before asking for the login.
double LoginToLedger() {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        TmainFrm main;
        AddEquipmentCommands(main);
        main.SetLoginDialog(LoginAsSa);
        QElapsedTimer timer;
        timer.start();
        if (!main.Login()) std::printf("login refused\n");
        main.resize(1400, 900);
        main.show();
        QApplication::processEvents();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char* argv[]) {
    // The login remembers its name in the settings: a bench keeps them out of the user's.
    QTemporaryDir home;
    qputenv("LANYUE_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    const std::unique_ptr<TLedgerBench> bench = PrepareLedgerBench(argc, argv, Fill);
    if (!bench) return 1;

    TAssetsSet probe;
    const QString sql = probe.Where.ListSql();
    const double raw = BestOf3([&] { ReadEveryColumn(sql); });
    ReportRatio("open the list (TAssetsSet)", BestOf3([] {
               TAssetsSet set;
               set.OpenByWhere();
           }), raw, 1.5);
    ReportRatio("open the ledger window", BestOf3(ShowWindow<TAssetListFrm>), raw, 1.5);
    ReportRatio("login -> ledger painted", LoginToLedger(), raw, 1.5);
    // The deliberate cost of the digest, the same whatever the number of machines.
    std::printf("  of which the password check %8.0f ms\n",
                BestOf3([] { CurrentOperator.CheckPassword(QString()); }));

    TAssetListFrm window;
    window.show();
    QApplication::processEvents();
    // The keyword looks into five columns; the baseline does the same over decoded texts.
    DataSet& data = window.Assets().Query();
    std::vector<QStringList> texts;
    for (const char* column : {"Code", "EqiName", "PartNo", "Manufactory", "Remark"}) {
        const int field = data.FieldByName(QString::fromLatin1(column)).Index();
        QStringList values;
        for (int row = 0; row < data.RecordCount(); ++row) values.append(data.ValueAt(row, field).toString());
        texts.push_back(values);
    }
    const QString keyword = QStringLiteral("铣床1");
    const double plain = BestOf3([&] {
        int found = 0;
        for (int row = 0; row < int(texts[0].size()); ++row)
            found += std::any_of(texts.begin(), texts.end(),
                                 [&](const QStringList& t) { return t[row].contains(keyword, Qt::CaseInsensitive); });
        if (found == 0) std::printf("no match\n");
    });
    double search = 1e300;
    for (int round = 0; round < 3; ++round) {
        window.ResetFind();
        window.QuickFind();
        QElapsedTimer timer;
        timer.start();
        window.Assets().Where.KeywordFld->SetAsString(keyword);
        window.QuickFind();
        QApplication::processEvents();
        search = std::min(search, double(timer.nsecsElapsed()) / 1e6);
    }
    ReportRatio("keyword search (find bar)", search, plain, 2.0);
    return 0;
}
