#include "EngineTest.h"

#include "data/CustomWhere.h"
#include "data/Schema.h"
#include "platform/dataset/DataSet.h"
#include "ui/ListFrm.h"

namespace {

class NameWhere : public TCustomWhere {
public:
    NameWhere() {
        NameFld = AddText("Name", 20, QStringLiteral("名称"));
        CreateConditionRow();
    }
    Field* NameFld;
};

// A list window whose search reads its three rows again, as a search of the database does.
class SearchList : public TListFrm {
public:
    SearchList() {
        m_rows.AddField(FieldKind::Integer, QStringLiteral("Id"));
        m_rows.AddField(FieldKind::String, QStringLiteral("Name"));
        Load();
        SetRows(m_rows, 9001);
        BindConditions(m_where);
        FinishWindow();
    }

    void Search() {
        RunSearch([this] { Load(); });
    }
    void Reset() { ResetConditions(); }
    DataSet& Data() { return m_rows; }
    NameWhere& Where() { return m_where; }

private:
    void Load() {
        m_rows.BeginLoad();
        int id = 0;
        for (const char* name : {"车床", "铣床", "钻床"}) {
            std::vector<QVariant> values = {++id, QString::fromUtf8(name)};
            m_rows.LoadRow(values);
        }
        m_rows.EndLoad();
    }

    DataSet m_rows;
    NameWhere m_where;
};

} // namespace

class tst_ListSearch : public QObject {
    Q_OBJECT
public:
    explicit tst_ListSearch(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void searchAndResetDropTheRowFilter();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_ListSearch::initTestCase() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
}

void tst_ListSearch::cleanupTestCase() {
    m_db.reset();
}

// A filter laid on the rows (过滤, a quick find) would hide part of what a new search finds.
void tst_ListSearch::searchAndResetDropTheRowFilter() {
    SearchList list;
    DataSet& rows = list.Data();
    const auto narrow = [&rows] {
        rows.SetFilter(QStringLiteral("Name = '车床'"));
        rows.SetFiltered(true);
    };
    narrow();
    QCOMPARE(rows.RecordCount(), 1);
    list.Search();
    QCOMPARE(rows.RecordCount(), 3);
    QVERIFY(!rows.Filtered());

    narrow();
    list.Where().NameFld->SetAsString(QStringLiteral("车床"));
    list.Reset();
    QVERIFY(list.Where().NameFld->IsNull());
    QCOMPARE(rows.RecordCount(), 3);
}

LANYUE_ENGINE_TEST_MAIN(tst_ListSearch)
#include "tst_listsearch.moc"
