/*
 * Checks that two spare-parts windows show users readable column titles rather than raw field
 * names. Each test gets a fresh TestDatabase with the schema, the operator loaded as "sa", reset
 * labels, one part, one inbound bill with one line, and a MessageRecorder that answers Ok. Cleanup
 * drops the recorder before the database. The bill test loads that bill into a 1280×800 window and
 * checks that each quantity column is shown and ends inside the window's width. The picker test
 * checks that no shown title is a field name and that the Id column is hidden.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ShownNames.h"

#include "admin/AppLabels.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "spares/PartPickerFrm.h"
#include "spares/PartinBillFrm.h"

#include <QHeaderView>
#include <QLabel>

#include <memory>

namespace {

// How far from the window's left edge the column's right end lies when the grid is scrolled
// to its start.
int RightEdge(QWidget& window, const TjtDBGrid& grid, const QString& field) {
    const int column = grid.ColumnOf(field);
    QHeaderView* header = grid.horizontalHeader();
    // sectionViewportPosition is measured in the header's viewport, so adding the section width
    // gives the column's right end there; mapTo then turns that point into window coordinates.
    const int end = header->sectionViewportPosition(column) + header->sectionSize(column);
    return header->viewport()->mapTo(&window, QPoint(end, 0)).x();
}

} // namespace

class tst_SparesNames : public QObject {
    Q_OBJECT
public:
    explicit tst_SparesNames(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void billLinesShowQuantitiesOnScreen();
    void partPickerHidesItsKey();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_SparesNames::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    KeyValue2.DataSet().Close();
    CurrentOperator.Load("sa");
    AppLabels = TAppLabels();
    DB.ExecSQL("insert into parts(Id,S1,S2,S3,S4)values(1,'ZC-A1','深沟球轴承','6204','哈轴')");
    DB.ExecSQL("insert into partin(Id,Indate,Inout,Incode,Stateid)values(1,:D,1,'SG',0)",
               {DBParam("D", QDateTime(QDate(2026, 3, 1), QTime(0, 0)))});
    DB.ExecSQL("insert into partindl(dlId,InId,PartId,Qty,QtyA)values(7,1,1,10,4)");
    m_messages = std::make_unique<MessageRecorder>(QMessageBox::Ok);
}

void tst_SparesNames::cleanup() {
    m_messages.reset();
    m_db.reset();
}

void tst_SparesNames::billLinesShowQuantitiesOnScreen() {
    TPartinBillFrm window;
    QVERIFY(window.LoadBill(1));
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const TjtDBGrid& grid = *window.Grid();
    QCOMPARE(InternalTitles(grid), QStringList());
    for (const char* field : {"Qty", "QtyA", "QtyR"}) {
        QVERIFY2(grid.ColumnShown(grid.ColumnOf(QString::fromLatin1(field))), field);
        // A right end past 1280, the width set above, would mean the user has to scroll sideways
        // to read that quantity.
        QVERIFY2(RightEdge(window, grid, QString::fromLatin1(field)) <= 1280, field);
    }
}

void tst_SparesNames::partPickerHidesItsKey() {
    TPartPickerFrm picker(1, [](const TPartData&) { return true; });
    picker.show();
    QCOMPARE(InternalTitles(*picker.findChild<TjtDBGrid*>()), QStringList());
    // The Id column is found through the field's index in the picker's query rather than by its
    // title, so the check holds whatever title that column carries.
    QVERIFY(!picker.findChild<TjtDBGrid*>()->ColumnShown(picker.Parts().Query().FieldByName("Id").Index()));
}

LANYUE_ENGINE_TEST_MAIN(tst_SparesNames)
#include "tst_sparesnames.moc"
