/*
 * Tests that a machine code typed into the ledger's keyword box or the picker's value box and
 * followed by Enter moves to that machine instead of searching. init builds a ledger database with
 * two departments and four machines whose codes overlap by prefix (SB001 begins SB0011), and a
 * MessageRecorder catches what is shown. The tests check the current record, the detail panel, the
 * rows still in the set and the number of messages. The picker test runs inside a WhenShown
 * callback while PickAsset shows the picker.
 */
#include "EngineTest.h"
#include "LedgerDatabase.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "equipment/AssetFra.h"
#include "equipment/AssetListFrm.h"
#include "equipment/AssetPickerFrm.h"
#include "equipment/DeptSet.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/SystatuSet.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

// A barcode scanner types a machine's code and presses Enter: the ledger's find bar and the
// equipment picker go to that machine instead of searching.

namespace {

void Equipment(int id, const QString& code, const QString& name, const QString& dept) {
    // The day of the month is the id, so each machine gets its own add time.
    DB.ExecSQL("insert into equipments(Id,Code,EqiName,Status,UseDeptId,AddTime)values(:Id,:Code,:EqiName,"
               "'在用',:Dept,:T)",
               {DBParam("Id", id), DBParam("Code", code), DBParam("EqiName", name), DBParam("Dept", dept),
                DBParam("T", QDateTime(QDate(2026, 3, id), QTime(8, 0)))});
}

// Narrows as typing does; the find bar takes typed text, not text set from code.
void Type(QLineEdit* box, const QString& text) {
    QInputMethodEvent event;
    // The commit string goes in as typed text, replacing any selection.
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

// What a scanner does: the code arrives in the box, replacing what was selected, then Enter.
void Scan(QLineEdit* box, const QString& text) {
    Type(box, text);
    // Enter is what turns the typed code into a move or a search.
    QTest::keyClick(box, Qt::Key_Return);
}

QList<int> Ids(const DataSet& d) {
    QList<int> ids;
    // Reads column 0 by row index from a const set, not by stepping the current record.
    for (int row = 0; row < d.RecordCount(); ++row) ids.append(d.ValueAt(row, 0).toInt());
    return ids;
}

} // namespace

class tst_ScanFind : public QObject {
    Q_OBJECT
public:
    explicit tst_ScanFind(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void scannedCodeMovesWithoutSearching_data();
    void scannedCodeMovesWithoutSearching();
    void codeNotShownSaysSo_data();
    void codeNotShownSaysSo();
    void otherTextStillSearches_data();
    void otherTextStillSearches();
    void nextScanReplacesTheLast();
    void f3FocusesTheKeywordBox();
    void pickerMovesThenPicks_data();
    void pickerMovesThenPicks();

private:
    // The last message without the blank lines and tab ShowInfo puts round it.
    QString Said() const { return m_messages->Last().trimmed(); }

    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_ScanFind::init() {
    m_db = LedgerDatabase(m_engine, {{"00", "生产部"}, {"01", "后勤部"}});
    Equipment(1, "SB001", "车床", "00");
    Equipment(2, "SB002", "铣床", "01");
    Equipment(3, "XY001", "数控车床", "00");
    // SB0011 begins with SB001, so scanning SB001 must take the exact code, machine 1, and not
    // machine 4.
    Equipment(4, "SB0011", "钻床", "00");
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_ScanFind::cleanup() {
    m_messages.reset();
    m_db.reset();
}

void tst_ScanFind::scannedCodeMovesWithoutSearching_data() {
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<int>("id");
    QTest::newRow("exact code") << "SB002" << 2;
    QTest::newRow("another case") << "xy001" << 3;
    QTest::newRow("code that begins another") << "SB001" << 1;
    QTest::newRow("surrounding blanks") << " SB0011 " << 4;
}

void tst_ScanFind::scannedCodeMovesWithoutSearching() {
    QFETCH(QString, scanned);
    QFETCH(int, id);
    TAssetListFrm list;
    DataSet& d = list.Assets().Query();
    // The set starts on the last row, or on the first when machine 4 is expected, so the expected
    // machine is never already current and a pass proves a move.
    d.Last();
    if (id == 4) d.First();
    // A search would show up as a reset of the set, and a scan must cause none.
    QSignalSpy reset(&d, &DataSet::reset);
    Scan(list.KeywordEdit(), scanned);
    QCOMPARE(list.Assets().IdFld->AsInteger(), id);
    QCOMPARE(list.Panel()->AssetId(), id);
    // All four rows remain and no filter text is left, so nothing was searched.
    QCOMPARE(Ids(d), (QList<int>{1, 2, 3, 4}));
    QVERIFY(!d.Filtered() || d.Filter().isEmpty());
    QCOMPARE(reset.count(), 0);
    QVERIFY(m_messages->Requests().isEmpty());
}

void tst_ScanFind::codeNotShownSaysSo_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("narrowTo");
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << "" << "" << "ZZ999" << "未找到设备编号 ZZ999";
    // The quick find narrows the list to 铣床 (machine 2), so SB001 exists but is not in the current
    // list.
    QTest::newRow("outside the quick find") << "" << "铣床" << "SB001" << "设备编号 SB001 不在当前列表中";
    // With prefix SB, XY001 is outside the operator's codes and is reported just as an unknown
    // code is.
    QTest::newRow("another operator's machine") << "SB" << "" << "XY001" << "未找到设备编号 XY001";
}

void tst_ScanFind::codeNotShownSaysSo() {
    QFETCH(QString, prefix);
    QFETCH(QString, narrowTo);
    QFETCH(QString, scanned);
    QFETCH(QString, message);
    Restrictions.CodePrefix = prefix;
    TAssetListFrm list;
    DataSet& d = list.Assets().Query();
    if (!narrowTo.isEmpty()) {
        Type(list.KeywordEdit(), narrowTo);
        list.QuickFind();
        // Selected so that the scan replaces the narrowing text, as a scanner would.
        list.KeywordEdit()->selectAll();
    }
    d.Last();
    // The rows and the current record before the scan must both survive a scan that fails.
    const QList<int> shown = Ids(d);
    const int current = list.Assets().IdFld->AsInteger();
    Scan(list.KeywordEdit(), scanned);
    QCOMPARE(Said(), message);
    QCOMPARE(m_messages->Requests().size(), 1);
    QCOMPARE(Ids(d), shown);
    QCOMPARE(list.Assets().IdFld->AsInteger(), current);
}

void tst_ScanFind::otherTextStillSearches_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("start of codes") << "SB00" << QList<int>{1, 2, 4};
    // 001 is part of codes SB001, XY001 and SB0011 but equals none of them, so it searches.
    QTest::newRow("part of a code") << "001" << QList<int>{1, 3, 4};
    // 车床 is in the names 车床 and 数控车床.
    QTest::newRow("name") << "车床" << QList<int>{1, 3};
}

void tst_ScanFind::otherTextStillSearches() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, ids);
    TAssetListFrm list;
    Scan(list.KeywordEdit(), typed);
    QCOMPARE(Ids(list.Assets().Query()), ids);
    QVERIFY(m_messages->Requests().isEmpty());
}

void tst_ScanFind::nextScanReplacesTheLast() {
    TAssetListFrm list;
    Scan(list.KeywordEdit(), "SB002");
    // The second code replaces the first in the box, and the panel follows to machine 3.
    Scan(list.KeywordEdit(), "XY001");
    QCOMPARE(list.KeywordEdit()->text(), QStringLiteral("XY001"));
    QCOMPARE(list.Panel()->AssetId(), 3);
    Scan(list.KeywordEdit(), "ZZ1");
    QCOMPARE(Said(), QStringLiteral("未找到设备编号 ZZ1"));
    Scan(list.KeywordEdit(), "SB001");
    QCOMPARE(list.Panel()->AssetId(), 1);
    // Only the unknown ZZ1 produced a message, and the next scan still moves normally.
    QCOMPARE(m_messages->Requests().size(), 1);
}

void tst_ScanFind::f3FocusesTheKeywordBox() {
    TAssetListFrm list;
    QVERIFY(list.KeywordEdit()->toolTip().contains(QStringLiteral("F3")));
    QCOMPARE(list.ScanAction()->shortcut(), QKeySequence(Qt::Key_F3));
    QAction* findBar = nullptr;
    for (QAction* toggle : list.ViewMenu()->actions())
        if (toggle->text() == u"查找栏") findBar = toggle;
    QVERIFY(findBar);
    // Hides the find bar through its view-menu toggle, so F3 must show the bar and check the
    // toggle again.
    findBar->setChecked(false);
    list.show();
    QApplication::setActiveWindow(&list);
    // The window must be active for the focus checks below to hold.
    QVERIFY(QTest::qWaitForWindowActive(&list));
    list.Grid()->setFocus();
    // Set from code, so no search runs; F3 must select this text so the next scan replaces it.
    list.KeywordEdit()->setText("SB002");
    QTest::keyClick(list.Grid(), Qt::Key_F3);
    QVERIFY(list.FindBar()->isVisible());
    QVERIFY(findBar->isChecked());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list.KeywordEdit()));
    QCOMPARE(list.KeywordEdit()->selectedText(), QStringLiteral("SB002"));
}

void tst_ScanFind::pickerMovesThenPicks_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<bool>("picksAtOnce");
    QTest::addColumn<int>("movedTo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("picked");
    QTest::newRow("code among longer codes") << 0 << "SB001" << false << 1 << "" << "SB001";
    QTest::newRow("code under the name item") << 1 << "sb002" << false << 2 << "" << "SB002";
    // An unknown code neither moves nor picks, and PickAsset returns false with nothing chosen.
    QTest::newRow("unknown code") << 0 << "ZZ999" << false << 0 << "未找到设备编号 ZZ999" << "";
    // SB00 is not an exact code: typing narrows the list to 1, 2 and 4, Last makes 4 current, and
    // Enter picks SB0011.
    QTest::newRow("start of codes picks as before") << 0 << "SB00" << true << 0 << "" << "SB0011";
}

void tst_ScanFind::pickerMovesThenPicks() {
    QFETCH(int, item);
    QFETCH(QString, scanned);
    QFETCH(bool, picksAtOnce);
    QFETCH(int, movedTo);
    QFETCH(QString, message);
    QFETCH(QString, picked);
    QString chosen;
    // The callback runs when the picker is shown by PickAsset below.
    WhenShown<TAssetPickerFrm>([&](TAssetPickerFrm& picker) {
        // A failed QCOMPARE or the early return leaves the lambda, and the guard then rejects the
        // picker so PickAsset can return.
        const auto closeAnyway = qScopeGuard([&picker] {
            if (picker.isVisible()) picker.reject();
        });
        picker.ItemCombo()->setCurrentIndex(item);
        Type(picker.ValueEdit(), scanned);
        // Moves away from the expected machine so that a move by Enter can be seen.
        picker.Assets().Query().Last();
        QTest::keyClick(picker.ValueEdit(), Qt::Key_Return);
        QCOMPARE(picker.isVisible(), !picksAtOnce);
        QCOMPARE(Said(), message);
        if (movedTo == 0) return;
        QCOMPARE(picker.Assets().IdFld->AsInteger(), movedTo);
        // The scan switches the combo to the code item and keeps the scanned text.
        QCOMPARE(picker.ItemCombo()->currentText(), picker.Assets().Where.CodeFld->DisplayLabel());
        QCOMPARE(picker.ValueEdit()->text(), scanned);
        // The second Enter picks the machine the first one moved to.
        QTest::keyClick(picker.ValueEdit(), Qt::Key_Return);
    });
    // The callback records the picked code; accepted is true only when something was picked.
    const bool accepted = PickAsset(3, [&chosen](const TAssetData& asset) {
        chosen = asset.Code;
        return int(QDialog::Accepted);
    });
    QCOMPARE(accepted, !picked.isEmpty());
    QCOMPARE(chosen, picked);
}

LANYUE_ENGINE_TEST_MAIN(tst_ScanFind)
#include "tst_scanfind.moc"
