/*
 * Drives the equipment attachment pages (accessories, photos, documents and notes), the accessory
 * list and their editor dialogs against a fresh test database, as a user would. Each test builds
 * its database, two machines and department rows in init, then swaps the file choosers, name
 * prompt and attachment opener for lambdas so no real dialog or external program runs.
 * MessageRecorder captures each message box and answers confirmations. WhenShown handlers fill in
 * and close modal editors, so a handler must be armed before the click that opens its dialog.
 * Results are read back with direct SQL through the shared scratch data set.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"
#include "TreeTesting.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "equipment/AccessoryEditorFrm.h"
#include "equipment/AccessoryReportFrm.h"
#include "equipment/AssetAccessoriesFra.h"
#include "equipment/AssetDocumentsFra.h"
#include "equipment/AssetEventsFra.h"
#include "equipment/AssetPhotosFra.h"
#include "equipment/AssetPickerFrm.h"
#include "equipment/AssetProfileFra.h"
#include "equipment/AstProfile.h"
#include "equipment/AttachmentFiles.h"
#include "equipment/CustomStatFrm.h"
#include "equipment/DeptSet.h"
#include "equipment/DocumentEditorFrm.h"
#include "equipment/EventEditorFrm.h"
#include "ui/ImageDlgFrm.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"
#include "ui/jtImageBox.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace treetesting;

namespace {

// Builds the exact text the recorder returns for an information box: the message between a leading
// CR-LF and a trailing tab, so expected texts can be written without that framing.
QString Info(const QString& message) {
    return QStringLiteral("\r\n") + message + QStringLiteral("\t");
}

// Expected refusal for a missing right; the right number appears in the text, so each command test
// checks both that it was refused and which right it checked.
QString Refused(int right) {
    return Info(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(right));
}

// Expected wording of the delete confirmation, with the thing being deleted in the middle.
QString ConfirmText(const QString& what) {
    return QStringLiteral("\r您确定要删除 %1 吗?\t\t").arg(what);
}

// Reopens the shared scratch set on the query and returns the first field of its first row. No
// rows gives an invalid QVariant, and a NULL field also reads as invalid, which the F2 check
// relies on. Each call replaces the previous query.
QVariant Value(const QString& sql) {
    ScratchSet.Open(sql);
    const DataSet& d = ScratchSet.DataSet();
    return d.IsEmpty() ? QVariant() : d.Fields(0).Value();
}

// Same as Value but returns the first field as raw bytes, or an empty array when the query has no
// rows; used to compare stored photos and documents byte for byte.
QByteArray Bytes(const QString& sql) {
    ScratchSet.Open(sql);
    return ScratchSet.DataSet().IsEmpty() ? QByteArray() : ScratchSet.DataSet().Fields(0).AsBytes();
}

// Inserts a machine with fixed part number and status; the department code decides where the
// accessory list places it (machine 1 sits under department 00 through 0000, machine 2 under 01).
void Equipment(int id, const QString& code, const QString& name, const QString& dept) {
    DB.ExecSQL("insert into equipments(Id,Code,EqiName,PartNo,Status,UseDeptId)"
               "values(:Id,:Code,:EqiName,'C6140','在用',:Dept)",
               {DBParam("Id", id), DBParam("Code", code), DBParam("EqiName", name),
                DBParam("Dept", dept)});
}

// Encodes a 40×30 picture of one colour in memory; the tests compare stored blobs against these
// bytes, so each call must give the same output for the same inputs.
QByteArray Encoded(const QColor& colour, const char* format) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Stores a photo row directly for machine 1, bypassing the page, so tests can seed pictures the
// page would refuse to add (broken data, PNG).
void StorePhoto(int id, const QString& ext, const QString& subject, const QByteArray& bytes) {
    DB.ExecSQL("insert into eqimages(Id,EqiId,Ext,Subject,Photo)values(:Id,1,:Ext,:Subject,:Photo)",
               {DBParam("Id", id), DBParam("Ext", ext), DBParam("Subject", subject)},
               {xDBParam("Photo", bytes)});
}

// Same as Encoded with a chosen size; at 7000×7000 an RGB32 decode takes 7000×7000×4 = 196,000,000
// bytes, which is the large-photo case.
QByteArray LargeJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg");
    return bytes;
}

// A small JPEG whose frame header claims another size, as a huge picture's does.
QByteArray JpegClaiming(int width, int height) {
    // In a baseline JPEG the SOF0 marker FF C0 is followed by a two-byte length and one precision
    // byte, so height sits at marker+5..6 and width at marker+7..8, both big-endian. Overwriting
    // them makes the header claim, say, 12001×10000 while the data stays 40×30.
    QByteArray bytes = Encoded(Qt::red, "jpg");
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    // Encoded must give a baseline JPEG; without the SOF0 marker the offsets below would patch the
    // wrong bytes, so the test stops instead.
    if (frame < 0) qFatal("no baseline frame header");
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

// Writes the content into the temporary directory and returns the full path; a short write ends
// the run, since every later comparison assumes the file holds exactly these bytes.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Returns an empty array when the file cannot be opened, so a missing copy fails the byte
// comparison instead of crashing.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the operator loaded in init with a fresh one holding only the given rights, so any
// command needing another right must be refused.
void LogIn(const QList<int>& rights) {
    CurrentOperator = TOperator();
    CurrentOperator.LoginId = QStringLiteral("wang");
    CurrentOperator.Rights = RightsText(rights);
}

// Types text as an input method commits it, which reaches Chinese that key clicks cannot.
void Type(QWidget* input, const QString& text) {
    // A commit event inserts the whole string at once, unlike QTest key clicks, which need a key
    // per character.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(input, &event);
}

// Lists photo captions in strip order, with a marker appended to each whose picture did not
// decode, so one comparison checks both order and which photos show.
QStringList Captions(const TjtImageBox& box) {
    QStringList captions;
    for (const TjtPhoto* photo : box.Photos())
        captions.append(photo->Caption() + (photo->Picture().isNull() ? "(空)" : ""));
    return captions;
}

} // namespace

// Test class run against one database engine; each test gets its own database, temporary directory
// and message recorder from init, dropped again in cleanup.
class tst_AttachmentPages : public QObject {
    Q_OBJECT
public:
    explicit tst_AttachmentPages(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void profileTabsFollowRights_data();
    void profileTabsFollowRights();
    void commandsCheckTheirRights_data();
    void commandsCheckTheirRights();
    void accessoryPageAddsEditsAndDeletes();
    void accessoryEditorRefusesBadNumber();
    void listAddsAccessoryOfPickedMachine();
    void listFindsByConditions();
    void photoAddedWithUpperCaseExtension();
    void photoRenameIsFreeReplaceNeedsRight();
    void photosThatCannotShowKeepTheirFrame();
    void largePhotoIsAddedAndOpenedWhole();
    void photoPastTheLimitIsRefused_data();
    void photoPastTheLimitIsRefused();
    void documentAddedAndOpenedTwice();
    void documentWhosePathIsGoneMustBeChosenAgain();
    void documentRemarksChangeKeepsStoredFile_data();
    void documentRemarksChangeKeepsStoredFile();
    void noteAddedEditedAndVanished();

private:
    // Engine handed in by the test main; every init builds a new TestDatabase for it.
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    // Records message boxes shown during a test and supplies the answer to confirmations
    // (SetAnswer).
    std::unique_ptr<MessageRecorder> m_messages;
    // Temporary directory holding written test files; it is also set as LANYUE_HOME, and documents
    // opened from the page are copied into it.
    std::unique_ptr<QTemporaryDir> m_files;
    // Paths handed to the attachment opener, in order, instead of starting an external program.
    QStringList m_opened;
};

// Order matters: the database and schema come first, the departments must be inserted before
// DeptSet.LoadAll caches them, and the operator, restrictions and labels are reset because they
// are application-wide and would otherwise carry over from the previous test.
void tst_AttachmentPages::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    DB.ExecSQL("delete from department");
    AddDepartmentRow("00", "生产部");
    AddDepartmentRow("0000", "一车间");
    AddDepartmentRow("01", "后勤部");
    DeptSet.LoadAll();
    KeyValue2.DataSet().Close(); // the application-wide copy belongs to the previous database
    // The built-in administrator; tests needing fewer rights call LogIn afterwards.
    CurrentOperator.Load("sa");
    Restrictions = TOperatorRestrictions();
    AppLabels = TAppLabels();
    Equipment(1, "SB001", "车床", "0000");
    Equipment(2, "SB002", "铣床", "01");
    m_files = std::make_unique<QTemporaryDir>();
    // Document copies opened from the page land in this directory, which
    // documentAddedAndOpenedTwice checks through its tmp_ path.
    qputenv("LANYUE_HOME", m_files->path().toUtf8());
    m_opened.clear();
    // The opener reports success, so opening a document records its path and shows no error; a
    // test can replace it to simulate no program being found.
    SetAttachmentOpener([this](const QString& path) {
        m_opened.append(path);
        return true;
    });
    m_messages = std::make_unique<MessageRecorder>();
}

// Undoes init in reverse. The hooks are cleared so a later test never calls lambdas that captured
// this test's locals, the environment variable goes before its directory is removed, and the
// database is dropped last because the key-value set still refers to it until closed.
void tst_AttachmentPages::cleanup() {
    m_messages.reset();
    SetAttachmentOpener({});
    SetDocumentChooser({});
    SetPictureFileChooser({});
    qunsetenv("LANYUE_HOME");
    m_files.reset();
    KeyValue2.DataSet().Close();
    m_db.reset();
}

// Rights {-1} marks the administrator row, which skips LogIn. The other rows show that the two
// fixed tabs always appear and each attachment tab appears only with its right.
void tst_AttachmentPages::profileTabsFollowRights_data() {
    QTest::addColumn<QList<int>>("rights");
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("sa") << QList<int>{-1}
                        << QStringList{"基本", "扩展", "附件", "图片", "文档", "记事"};
    QTest::newRow("附件 and 记事")
        << QList<int>{139, 136} << QStringList{"基本", "扩展", "附件", "记事"};
    QTest::newRow("图片 and 文档")
        << QList<int>{138, 137} << QStringList{"基本", "扩展", "图片", "文档"};
    QTest::newRow("none") << QList<int>{} << QStringList{"基本", "扩展"};
}

void tst_AttachmentPages::profileTabsFollowRights() {
    QFETCH(QList<int>, rights);
    QFETCH(QStringList, tabs);
    // Keeps the sa operator from init for the first row; a full rights list would not match what
    // the administrator sees.
    if (rights != QList<int>{-1}) LogIn(rights);
    TAssetProfileFra profile;
    QStringList shown;
    for (int i = 0; i < profile.Tabs()->count(); ++i)
        shown.append(profile.Tabs()->tabText(i));
    QCOMPARE(shown, tabs);

    // A tab behind loads its machine when brought to the front.
    profile.SetAssetId(1);
    const int last = profile.Tabs()->count() - 1;
    QCOMPARE(profile.TabPage(last)->AssetId(), -1);
    profile.Tabs()->setCurrentIndex(last);
    QCOMPARE(profile.TabPage(last)->AssetId(), 1);
}

// Documents share right 105 for add, edit and delete, and notes share 127, so those rows differ
// only by command.
void tst_AttachmentPages::commandsCheckTheirRights_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("right");
    QTest::newRow("附件.添加") << "accessory add" << 115;
    QTest::newRow("附件.修改") << "accessory edit" << 116;
    QTest::newRow("附件.删除") << "accessory delete" << 117;
    QTest::newRow("附件列表.添加") << "list add" << 115;
    QTest::newRow("附件列表.统计") << "list stat" << 109;
    QTest::newRow("图片.添加") << "photo add" << 113;
    QTest::newRow("图片.删除") << "photo delete" << 112;
    QTest::newRow("文档.添加") << "document add" << 105;
    QTest::newRow("文档.修改") << "document edit" << 105;
    QTest::newRow("文档.删除") << "document delete" << 105;
    QTest::newRow("记事.添加") << "note add" << 127;
    QTest::newRow("记事.修改") << "note edit" << 127;
    QTest::newRow("记事.删除") << "note delete" << 127;
}

void tst_AttachmentPages::commandsCheckTheirRights() {
    QFETCH(QString, command);
    QFETCH(int, right);
    // One row in each attachment table gives the edit, delete and open commands a current record,
    // so a refusal can only come from the right check, not from an empty page.
    DB.ExecSQL("insert into accessories(Id,EqiId,ProductName)values(1,1,'卡盘')");
    StorePhoto(1, ".jpg", "正面", Encoded(Qt::red, "jpg"));
    DB.ExecSQL("insert into eqifile(Id,EqiId,Subject)values(1,1,'图纸')");
    DB.ExecSQL("insert into eqievents(Id,EqiId,Details)values(1,1,'大修')");
    // Grants the four tab rights but none of the command rights listed in the data.
    LogIn({139, 138, 137, 136});
    TAssetAccessoriesFra accessories;
    TAssetPhotosFra photos;
    TAssetDocumentsFra documents;
    TAssetEventsFra notes;
    for (TAssetPageFra* page :
         std::initializer_list<TAssetPageFra*>{&accessories, &photos, &documents, &notes})
        page->SetAssetId(1);
    // Photo delete needs a selected picture; without one it could return before checking the
    // right.
    photos.ImageBox()->Photos().value(0)->SetSelected(true);
    TAccessoryReportFrm list;
    // Loads the accessory list so its add and stat commands act on a current row.
    list.SearchClick();
    const QHash<QString, std::function<void()>> commands{
        {"accessory add", [&] { accessories.AddButton()->click(); }},
        {"accessory edit", [&] { accessories.EditButton()->click(); }},
        {"accessory delete", [&] { accessories.DeleteButton()->click(); }},
        {"list add", [&] { list.AddAction()->trigger(); }},
        {"list stat", [&] { list.StatAction()->trigger(); }},
        {"photo add", [&] { photos.AddButton()->click(); }},
        {"photo delete", [&] { photos.DeleteAction()->trigger(); }},
        {"document add", [&] { documents.AddButton()->click(); }},
        {"document edit", [&] { documents.EditAction()->trigger(); }},
        {"document delete", [&] { documents.DeleteAction()->trigger(); }},
        {"note add", [&] { notes.AddButton()->click(); }},
        {"note edit", [&] { notes.EditButton()->click(); }},
        {"note delete", [&] { notes.DeleteButton()->click(); }},
    };
    // Records any modal dialog that opens; a refused command must not open its editor, picker or
    // prompt.
    ModalCloser closer;
    // Runs the single command for this data row.
    commands.value(command)();
    QCOMPARE(m_messages->Texts(), QStringList{Refused(right)});
    QCOMPARE(closer.Opened(), QStringList());
    QVERIFY(!list.findChild<TAcsStatFrm*>());
    // Each table still holds its seeded row, so no refused command changed data.
    for (const char* table : {"accessories", "eqimages", "eqifile", "eqievents"})
        QCOMPARE(Value(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 1);
}

void tst_AttachmentPages::accessoryPageAddsEditsAndDeletes() {
    // Label of the first number field; the editor must show it as a label instead of a default
    // name.
    AppLabels.AccessoryFloat[0] = QStringLiteral("重量");
    // Pick list 106 supplies the unit choices the editor offers.
    PickLists.SetItems(106, {QStringLiteral("个"), QStringLiteral("套")});
    TAssetAccessoriesFra page;
    page.SetAssetId(1);
    QCOMPARE(page.Accessories().Query().RecordCount(), 0);
    QString profileCode;
    QStringList units;
    bool weightLabelled = false;
    // The handler inspects the editor before filling it: the machine code in its profile grid, the
    // unit items and the custom label.
    WhenShown<TAccessoryEditorFrm>([&](TAccessoryEditorFrm& editor) {
        profileCode = editor.Profile()->item(0, 1)->text();
        for (int i = 0; i < editor.UnitCombo()->count(); ++i)
            units.append(editor.UnitCombo()->itemText(i));
        for (const QLabel* label : editor.findChildren<QLabel*>())
            weightLabelled = weightLabelled || label->text() == u"重量";
        editor.NameEdit()->setText(QStringLiteral("卡盘"));
        editor.UnitCombo()->setEditText(QStringLiteral("套"));
        // Number field 0 is stored in column F1; the other number fields stay NULL, which the F2
        // check below confirms.
        editor.NumberEdit(0)->setText(QStringLiteral("2.5"));
        editor.OkButton()->click();
    });
    page.AddButton()->click();
    QCOMPARE(profileCode, QStringLiteral("SB001"));
    QCOMPARE(units, (QStringList{"个", "套"}));
    QVERIFY(weightLabelled);
    const DataSet& rows = page.Accessories().Query();
    QCOMPARE(rows.RecordCount(), 1);
    // After saving, the page's data set must be back in Browse, so a following edit or delete
    // starts from a clean state.
    QCOMPARE(rows.State(), DataSetState::Browse);
    QCOMPARE(rows.FieldByName("AssetCode").AsString(), QStringLiteral("SB001"));
    QCOMPARE(Value("select EqiId from accessories").toInt(), 1);
    QCOMPARE(Value("select Unit from accessories").toString(), QStringLiteral("套"));
    QCOMPARE(Value("select F1 from accessories").toDouble(), 2.5);
    QVERIFY(!Value("select F2 from accessories").isValid());

    // Editing must open with the saved values, joined here as name|first number.
    QString shownName;
    WhenShown<TAccessoryEditorFrm>([&](TAccessoryEditorFrm& editor) {
        shownName = editor.NameEdit()->text() + u'|' + editor.NumberEdit(0)->text();
        editor.NameEdit()->setText(QStringLiteral("三爪卡盘"));
        editor.OkButton()->click();
    });
    page.EditButton()->click();
    QCOMPARE(shownName, QStringLiteral("卡盘|2.5"));
    QCOMPARE(Value("select ProductName from accessories").toString(), QStringLiteral("三爪卡盘"));
    QCOMPARE(rows.FieldByName("ProductName").AsString(), QStringLiteral("三爪卡盘"));

    // Cancel on the confirmation keeps the row; the action and the button are both used so both
    // delete paths are covered.
    m_messages->SetAnswer(QMessageBox::Cancel);
    page.DeleteAction()->trigger();
    QCOMPARE(Value("select count(*) from accessories").toInt(), 1);
    m_messages->SetAnswer(QMessageBox::Ok);
    page.DeleteButton()->click();
    // Each delete attempt asked once, including the cancelled one.
    QCOMPARE(m_messages->Texts(), (QStringList{ConfirmText("当前记录"), ConfirmText("当前记录")}));
    QCOMPARE(Value("select count(*) from accessories").toInt(), 0);
    QCOMPARE(rows.RecordCount(), 0);

    // "更多..." opens the list of every machine's accessories.
    page.ListButton()->click();
    TAccessoryReportFrm* list = nullptr;
    // The list opens as a separate top-level window, not a child of the page, so it is found among
    // the top-level widgets and closed afterwards.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TAccessoryReportFrm*>(window)) list = found;
    QVERIFY(list && list->isVisible());
    list->close();
}

void tst_AttachmentPages::accessoryEditorRefusesBadNumber() {
    TAssetAccessoriesFra page;
    // Machine 2 is used so a stray row could not be mistaken for one from another test's machine.
    page.SetAssetId(2);
    bool stayed = false;
    WhenShown<TAccessoryEditorFrm>([&](TAccessoryEditorFrm& editor) {
        editor.NameEdit()->setText(QStringLiteral("刀架"));
        // "1.2.3" does not parse as a number; it goes into field 1 to show every number field is
        // checked, not only the first.
        editor.NumberEdit(1)->setText(QStringLiteral("1.2.3"));
        editor.OkButton()->click();
        // Read before reject: a refused OK must leave the editor open for correction.
        stayed = editor.isVisible();
        editor.reject();
    });
    page.AddButton()->click();
    QVERIFY(stayed);
    QCOMPARE(m_messages->Texts(), QStringList{Info("\"1.2.3\" 不是有效的数字.")});
    QCOMPARE(Value("select count(*) from accessories").toInt(), 0);
    QCOMPARE(page.Accessories().Query().RecordCount(), 0);
}

void tst_AttachmentPages::listAddsAccessoryOfPickedMachine() {
    DB.ExecSQL("insert into accessories(Id,EqiId,ProductName,F1)values(1,1,'卡盘',4)");
    TAccessoryReportFrm list;
    // The list opens without running its query; only a search fills it.
    QCOMPARE(list.windowTitle(), QStringLiteral("设备附件"));
    QCOMPARE(list.Accessories().Query().RecordCount(), 0); // opened empty
    list.SearchButton()->click();
    QCOMPARE(list.Accessories().Query().RecordCount(), 1);

    int pickerStart = 0;
    QString editorMachine;
    // The editor handler is armed inside the picker handler so it only catches the editor that
    // opens after the machine is picked.
    WhenShown<TAssetPickerFrm>([&](TAssetPickerFrm& picker) {
        pickerStart = picker.Assets().IdFld->AsInteger();
        // Moves the picker from machine 1 to machine 2, so the new accessory must belong to the
        // picked machine, not the current row's.
        picker.Assets().Query().Locate("Id", 2);
        WhenShown<TAccessoryEditorFrm>([&](TAccessoryEditorFrm& editor) {
            editorMachine = editor.Asset().Code;
            editor.NameEdit()->setText(QStringLiteral("刀架"));
            editor.OkButton()->click();
        });
        picker.OkButton()->click();
    });
    list.AddAction()->trigger();
    QCOMPARE(pickerStart, 1); // on the current accessory's machine
    QCOMPARE(editorMachine, QStringLiteral("SB002"));
    const DataSet& rows = list.Accessories().Query();
    QCOMPARE(rows.RecordCount(), 2);
    QCOMPARE(rows.FieldByName("ProductName").AsString(), QStringLiteral("刀架"));
    QCOMPARE(rows.FieldByName("AssetCode").AsString(), QStringLiteral("SB002"));
    // The path of department 01, a top-level department, is two backslashes followed by its name.
    QCOMPARE(rows.FieldByName("UseDeptPath").AsString(), QStringLiteral("\\\\后勤部"));
    QCOMPARE(Value("select EqiId from accessories where ProductName='刀架'").toInt(), 2);

    // The statistics count the rows shown, beside the list.
    list.StatAction()->trigger();
    // The statistics form is a child of the list, so it is found with findChild and closed before
    // the next step.
    auto* stat = list.findChild<TAcsStatFrm*>();
    QVERIFY(stat && stat->isVisible());
    stat->close();

    // A picker closed without a choice adds nothing.
    WhenShown<TAssetPickerFrm>([](TAssetPickerFrm& picker) { picker.reject(); });
    list.AddAction()->trigger();
    QCOMPARE(Value("select count(*) from accessories").toInt(), 2);
}

void tst_AttachmentPages::listFindsByConditions() {
    DB.ExecSQL("insert into accessories(Id,EqiId,ProductName,ClassA)values(1,1,'卡盘','夹具')");
    DB.ExecSQL("insert into accessories(Id,EqiId,ProductName,ClassA)values(2,2,'卡盘座','夹具')");
    DB.ExecSQL("insert into accessories(Id,EqiId,ProductName,ClassA)values(3,2,'刀架','刀具')");
    TAccessoryReportFrm list;
    // Collects the shown Ids sorted, because the list's row order is not what these checks are
    // about.
    const auto ids = [&list] {
        QList<int> found;
        const DataSet& d = list.Accessories().Query();
        for (int row = 0; row < d.RecordCount(); ++row)
            found.append(d.ValueAt(row, list.Accessories().IdFld->Index()).toInt());
        std::sort(found.begin(), found.end());
        return found;
    };
    // "卡盘" also matches "卡盘座", so the name condition is a partial match: Ids 1 and 2.
    Type(list.NameEdit(), QStringLiteral("卡盘"));
    list.SearchButton()->click();
    QCOMPARE(ids(), (QList<int>{1, 2}));
    Type(list.AssetNameEdit(), QStringLiteral("铣"));
    // Return in a condition edit runs the search, now also narrowed by machine name to machine 2's
    // Id.
    QTest::keyClick(list.AssetNameEdit(), Qt::Key_Return);
    QCOMPARE(ids(), QList<int>{2});

    // The department condition takes the chosen department's code; reset clears every edit.
    list.ResetButton()->click();
    QVERIFY(list.NameEdit()->text().isEmpty() && list.AssetNameEdit()->text().isEmpty());
    // Code 00 is the parent of 0000, machine 1's department, so the condition includes
    // sub-departments: only Id 1 matches.
    list.Where().AssetUseDeptFld->SetAsString(QStringLiteral("00"));
    list.SearchClick();
    QCOMPARE(ids(), QList<int>{1});
    // Escape in the machine-code edit clears the department condition, as the next search
    // returning all three rows shows.
    QTest::keyClick(list.AssetCodeEdit(), Qt::Key_Escape);
    list.SearchClick();
    QCOMPARE(ids(), (QList<int>{1, 2, 3}));
    // A typed quote stays inside its condition.
    Type(list.NameEdit(), QStringLiteral("卡'盘"));
    list.SearchClick();
    QCOMPARE(ids(), QList<int>());
    // The quote neither matched anything nor raised an error box; no message was requested.
    QVERIFY(m_messages->Requests().isEmpty());
}

void tst_AttachmentPages::photoAddedWithUpperCaseExtension() {
    const QByteArray jpeg = Encoded(Qt::red, "jpg");
    const QString path = WriteFile(*m_files, "PUMP.JPG", jpeg);
    QString filter;
    // Records the filter the page offers, so the test can check that upper-case extensions are
    // listed.
    SetPictureFileChooser([&](QWidget*, PictureFileMode, const QString& f) {
        filter = f;
        return path;
    });
    TAssetPhotosFra page;
    page.show();
    page.SetAssetId(1);
    // Answers the name prompt and keeps what it showed: title, label, maximum length.
    auto seen = AnswerInput(QStringLiteral("泵体"));
    page.AddButton()->click();
    QVERIFY(filter.contains("*.JPG"));
    QCOMPARE(seen->Title, QStringLiteral("提示"));
    QCOMPARE(seen->Label, QStringLiteral("请输入图片名称"));
    QCOMPARE(seen->MaxLength, 30);
    // The extension is stored lower-case whatever the file name's case, and the bytes are stored
    // as read, not re-encoded.
    QCOMPARE(Value("select Ext from eqimages").toString(), QStringLiteral(".jpg"));
    QCOMPARE(Value("select Subject from eqimages").toString(), QStringLiteral("泵体"));
    QCOMPARE(Bytes("select Photo from eqimages"), jpeg);
    QCOMPARE(Captions(*page.ImageBox()), QStringList{"泵体"});

    // A second page reading the same machine shows the stored photo, proving the strip is filled
    // from the database.
    TAssetPhotosFra again;
    again.SetAssetId(1);
    QCOMPARE(Captions(*again.ImageBox()), QStringList{"泵体"});
    QCOMPARE(again.ImageBox()->Photos().value(0)->Ext(), QStringLiteral(".jpg"));

    // A file the photo list cannot show later is refused before anything is stored.
    const QString png = WriteFile(*m_files, "shot.png", Encoded(Qt::red, "png"));
    SetPictureFileChooser([&](QWidget*, PictureFileMode, const QString&) { return png; });
    // The name is answered but never asked for, since the refusal comes first; only one message is
    // recorded.
    AnswerInput(QStringLiteral("截图"));
    page.AddButton()->click();
    QCOMPARE(m_messages->Texts(), QStringList{Info("未知的图片格式!")});
    QCOMPARE(Value("select count(*) from eqimages").toInt(), 1);

    // Cancelling the name box stores nothing.
    SetPictureFileChooser([&](QWidget*, PictureFileMode, const QString&) { return path; });
    // A cancelled name prompt, after a valid file was chosen, must add no row.
    AnswerInput(QString(), false);
    page.AddButton()->click();
    QCOMPARE(Value("select count(*) from eqimages").toInt(), 1);
}

void tst_AttachmentPages::photoRenameIsFreeReplaceNeedsRight() {
    const QByteArray red = Encoded(Qt::red, "jpg");
    StorePhoto(1, ".jpg", "正面", red);
    // Gives only one tab right; renaming needs no further right, but replacing the picture needs
    // 114.
    LogIn({138});
    TAssetPhotosFra page;
    page.show();
    page.SetAssetId(1);
    TjtPhoto* photo = page.ImageBox()->Photos().value(0);
    QVERIFY(photo && !photo->Picture().isNull());
    photo->SetSelected(true);
    auto seen = AnswerInput(QStringLiteral("铭牌"));
    page.RenameAction()->trigger();
    // The prompt opens with the current subject as its text.
    QCOMPARE(seen->Text, QStringLiteral("正面"));
    QCOMPARE(Value("select Subject from eqimages").toString(), QStringLiteral("铭牌"));
    QCOMPARE(photo->Caption(), QStringLiteral("铭牌"));
    QVERIFY(m_messages->Requests().isEmpty());

    // Without right 114 OK is refused and the picture shows again until cancelled.
    int shown = 0;
    WhenShown<TImageDlgFrm>([&](TImageDlgFrm& dialog) {
        ++shown;
        // The inner handler catches the second showing of the dialog that follows the refusal and
        // cancels it, ending the loop.
        WhenShown<TImageDlgFrm>([&](TImageDlgFrm& again) {
            ++shown;
            again.reject();
        });
        dialog.accept();
    });
    // A double-click on the picture opens the same dialog as the open action.
    QTest::mouseDClick(photo->Image(), Qt::LeftButton);
    QCOMPARE(shown, 2);
    QCOMPARE(m_messages->Texts(), QStringList{Refused(114)});
    QCOMPARE(Bytes("select Photo from eqimages"), red);

    LogIn({138, 114});
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    WhenShown<TImageDlgFrm>([&](TImageDlgFrm& dialog) {
        // The dialog's picture and extension are replaced as an editing user would; accept then
        // stores both.
        dialog.SetPicture(blue);
        dialog.SetExt(QStringLiteral(".bmp"));
        dialog.accept();
    });
    page.OpenAction()->trigger();
    QCOMPARE(Value("select Ext from eqimages").toString(), QStringLiteral(".bmp"));
    // Decoding the stored bytes as BMP must give the blue picture, so the bytes were re-encoded in
    // the new format.
    QCOMPARE(DecodePicture(Bytes("select Photo from eqimages"), ".bmp").pixelColor(0, 0),
             QColor(Qt::blue));
    // The strip shows the new picture without reloading.
    QCOMPARE(photo->Picture().pixelColor(0, 0), QColor(Qt::blue));

    // OK on an untouched picture keeps the stored bytes as they are.
    const QByteArray stored = Bytes("select Photo from eqimages");
    WhenShown<TImageDlgFrm>([](TImageDlgFrm& dialog) { dialog.accept(); });
    page.OpenAction()->trigger();
    QCOMPARE(Bytes("select Photo from eqimages"), stored);
}

void tst_AttachmentPages::photosThatCannotShowKeepTheirFrame() {
    // Photo 2 holds bytes no decoder reads, and photo 3 is a PNG, a format the strip does not
    // show; both keep their place, marked empty.
    StorePhoto(1, ".jpg", "正面", Encoded(Qt::red, "jpg"));
    StorePhoto(2, ".jpg", "损坏", QByteArray("not a picture"));
    StorePhoto(3, ".png", "截图", Encoded(Qt::red, "png"));
    TAssetPhotosFra page;
    page.SetAssetId(1);
    QCOMPARE(Captions(*page.ImageBox()), (QStringList{"正面", "损坏(空)", "截图(空)"}));
    // Undecodable pictures load quietly, with no message box per photo.
    QVERIFY(m_messages->Requests().isEmpty());

    page.ImageBox()->Photos().value(1)->SetSelected(true);
    // Deleting the selected broken photo removes only it, and the remaining frames keep their
    // order.
    page.DeleteAction()->trigger();
    QCOMPARE(m_messages->Texts(), QStringList{ConfirmText("该图片")});
    QCOMPARE(Captions(*page.ImageBox()), (QStringList{"正面", "截图(空)"}));
    QCOMPARE(Value("select count(*) from eqimages").toInt(), 2);
}

void tst_AttachmentPages::largePhotoIsAddedAndOpenedWhole() {
    // 7000×7000 is 49,000,000 pixels, under the 12000×10000 limit tested below, so it must be
    // added whole.
    const QByteArray jpeg = LargeJpeg(7000, 7000);
    const QString path = WriteFile(*m_files, "全景.jpg", jpeg);
    SetPictureFileChooser([&](QWidget*, PictureFileMode, const QString&) { return path; });
    TAssetPhotosFra page;
    page.SetAssetId(1);
    AnswerInput(QStringLiteral("全景"));
    page.AddButton()->click();
    QVERIFY(m_messages->Requests().isEmpty());
    QCOMPARE(Bytes("select Photo from eqimages"), jpeg);
    TjtPhoto* photo = page.ImageBox()->Photos().value(0);
    QVERIFY(photo);
    // The strip keeps a picture the size of what it shows, not 200 MB per photo.
    QVERIFY(!photo->Picture().isNull());
    // The strip keeps a copy reduced to at most KeptSide pixels wide instead of the full
    // 196,000,000-byte decode.
    QVERIFY(photo->Picture().width() <= TjtPhoto::KeptSide);

    photo->SetSelected(true);
    QSize opened;
    WhenShown<TImageDlgFrm>([&](TImageDlgFrm& dialog) {
        // The open action hands the dialog the full-size picture decoded from the stored bytes,
        // not the strip's reduced copy.
        opened = dialog.Picture().size();
        dialog.accept();
    });
    page.OpenAction()->trigger();
    QCOMPARE(opened, QSize(7000, 7000));
    QVERIFY(m_messages->Requests().isEmpty());
    // Accepting the untouched full picture leaves the stored bytes identical.
    QCOMPARE(Bytes("select Photo from eqimages"), jpeg);

    // The picture window reads the file whole as well.
    TImageDlgFrm dialog;
    // Loading straight from a file must also give the full size.
    dialog.LoadFromFile(path);
    QCOMPARE(dialog.Picture().size(), QSize(7000, 7000));
}

// The rows sit at and just past 12000×10000 = 120,000,000 pixels; 12001×10000 = 120,010,000 is
// refused, and 65000×2000 = 130,000,000 is refused though each side alone looks modest.
void tst_AttachmentPages::photoPastTheLimitIsRefused_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("refused");
    QTest::newRow("at the limit") << 12000 << 10000 << false;
    QTest::newRow("past the limit") << 12001 << 10000 << true;
    QTest::newRow("very wide") << 65000 << 2000 << true;
}

void tst_AttachmentPages::photoPastTheLimitIsRefused() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, refused);
    // The file claims the data row's size while its data is only 40×30, so any refusal must come
    // from the header before a full decode.
    const QString path = WriteFile(*m_files, "巨幅.jpg", JpegClaiming(width, height));
    // The expected message quotes the claimed width and height.
    const QString tooLarge =
        Info(QStringLiteral("图片太大 (%1×%2), 最多 1.2 亿像素.").arg(width).arg(height));
    SetPictureFileChooser([&](QWidget*, PictureFileMode, const QString&) { return path; });
    TAssetPhotosFra page;
    page.SetAssetId(1);
    AnswerInput(QStringLiteral("巨幅"));
    page.AddButton()->click();
    if (refused) {
        QCOMPARE(m_messages->Texts(), QStringList{tooLarge});
        QCOMPARE(Value("select count(*) from eqimages").toInt(), 0);
        TImageDlgFrm dialog;
        // The picture window refuses such a file too, by throwing, and keeps no picture.
        QVERIFY_THROWS_EXCEPTION(Exception, dialog.LoadFromFile(path));
        QVERIFY(dialog.Picture().isNull());
    } else {
        // Within the limit the picture is read; this one's data is too short to show.
        QVERIFY(!m_messages->Texts().contains(tooLarge));
    }
}

void tst_AttachmentPages::documentAddedAndOpenedTwice() {
    PickLists.SetItems(103, {QStringLiteral("说明书"), QStringLiteral("图纸")});
    // The content holds a zero byte, so the comparisons show the full seven bytes are stored and
    // copied, not cut at the zero.
    const QString path = WriteFile(*m_files, "说明书.pdf", QByteArray("PDF-1\0x", 7));
    SetDocumentChooser([&](QWidget*, const QString&) { return path; });
    TAssetDocumentsFra page;
    page.SetAssetId(1);
    QString title;
    QDate date;
    int files = 0;
    WhenShown<TDocumentEditorFrm>([&](TDocumentEditorFrm& editor) {
        title = editor.windowTitle();
        date = editor.DateEdit()->AsDate().toDate();
        // The path button uses the document chooser hook, which returns the written file, so the
        // file view then lists one entry.
        editor.PathButton()->click();
        files = editor.FileView()->count();
        // Index 1 of pick list 103 is the second subject, "图纸".
        editor.SubjectCombo()->setCurrentIndex(1);
        editor.HandmanCombo()->setEditText(QStringLiteral("张三"));
        editor.OkButton()->click();
    });
    page.AddButton()->click();
    QCOMPARE(title, QStringLiteral("设备文档.添加"));
    QCOMPARE(date, QDate::currentDate());
    QCOMPARE(files, 1);
    QCOMPARE(Value("select EqiId from eqifile").toInt(), 1);
    QCOMPARE(Value("select Subject from eqifile").toString(), QStringLiteral("图纸"));
    // The full path is stored; the calculated field below shows only the file name.
    QCOMPARE(Value("select FileName from eqifile").toString(), path);
    QCOMPARE(Bytes("select FileData from eqifile"), QByteArray("PDF-1\0x", 7));
    QCOMPARE(page.Documents().FileNameCalcFld->AsString(), QStringLiteral("说明书.pdf"));

    // Opening writes a copy named tmp_ plus the file name into LANYUE_HOME, which is the temporary
    // directory, and hands that path to the opener.
    page.OpenButton()->click();
    const QString copy = QDir(m_files->path()).filePath("tmp_说明书.pdf");
    QCOMPARE(m_opened, QStringList{copy});
    QCOMPARE(ReadFile(copy), QByteArray("PDF-1\0x", 7));

    // Changes the stored bytes behind the page's back; OpenByAsset reloads so the next open must
    // overwrite the same copy with the new bytes.
    DB.ExecSQL("update eqifile set FileData=:Data", {}, {xDBParam("Data", QByteArray("PDF-2"))});
    page.Documents().OpenByAsset(1);
    page.OpenAction()->trigger();
    QCOMPARE(m_opened, (QStringList{copy, copy}));
    QCOMPARE(ReadFile(copy), QByteArray("PDF-2"));

    // An opener that fails makes the page report the copy's path with native separators.
    SetAttachmentOpener([](const QString&) { return false; });
    page.OpenButton()->click();
    QCOMPARE(m_messages->Texts(),
             QStringList{Info("没有找到能打开该文件的程序:\r\n" + QDir::toNativeSeparators(copy))});

    // Cleared so the delete check sees only the confirmation.
    m_messages->Clear();
    page.DeleteAction()->trigger();
    QCOMPARE(m_messages->Texts(), QStringList{ConfirmText("当前记录")});
    QCOMPARE(Value("select count(*) from eqifile").toInt(), 0);
}

void tst_AttachmentPages::documentWhosePathIsGoneMustBeChosenAgain() {
    // The stored path does not exist, so the editor cannot keep the old file and must make the
    // user choose one.
    DB.ExecSQL("insert into eqifile(Id,EqiId,Subject,FileName,Handman)"
               "values(1,1,'图纸','/gone/车床图纸.dwg','张三')");
    const QString path = WriteFile(*m_files, "新图纸.dwg", QByteArray("DWG"));
    TAssetDocumentsFra page;
    page.SetAssetId(1);
    QString title, shownPath, handman;
    bool stayed = false;
    WhenShown<TDocumentEditorFrm>([&](TDocumentEditorFrm& editor) {
        title = editor.windowTitle();
        shownPath = editor.PathEdit()->text();
        handman = editor.HandmanCombo()->currentText();
        // OK with no file chosen is refused and the editor stays open; SetPath then supplies a
        // real file and the second OK saves.
        editor.OkButton()->click();
        stayed = editor.isVisible();
        editor.SetPath(path);
        editor.OkButton()->click();
    });
    page.EditAction()->trigger();
    QCOMPARE(title, QStringLiteral("设备文档.修改"));
    QCOMPARE(shownPath, QString());
    QCOMPARE(handman, QStringLiteral("张三"));
    QVERIFY(stayed);
    QCOMPARE(m_messages->Texts(), QStringList{Info("请选择文档文件.")});
    QCOMPARE(Value("select count(*) from eqifile").toInt(), 1);
    // The row is updated in place, count still 1, with the new path and the bytes read from that
    // file.
    QCOMPARE(Value("select FileName from eqifile").toString(), path);
    QCOMPARE(Bytes("select FileData from eqifile"), QByteArray("DWG"));
    // The page's data set is back in Browse after the refused first OK and the saved second one.
    QCOMPARE(page.Documents().Query().State(), DataSetState::Browse);
}

void tst_AttachmentPages::documentRemarksChangeKeepsStoredFile_data() {
    QTest::addColumn<bool>("fileStillThere");
    QTest::newRow("file gone") << false;
    QTest::newRow("other file at the path") << true;
}

// Changing only the remarks must keep the stored bytes, whether the saved path is gone or now
// holds a different file ("NEWER").
void tst_AttachmentPages::documentRemarksChangeKeepsStoredFile() {
    QFETCH(bool, fileStillThere);
    const QString path = fileStillThere ? WriteFile(*m_files, "图纸.dwg", QByteArray("NEWER"))
                                        : QStringLiteral("/gone/车床图纸.dwg");
    DB.ExecSQL("insert into eqifile(Id,EqiId,Subject,FileName,FileData,Remarks)"
               "values(1,1,'图纸',:FileName,:FileData,'旧')",
               {DBParam("FileName", path)}, {xDBParam("FileData", QByteArray("STORED"))});
    TAssetDocumentsFra page;
    page.SetAssetId(1);
    bool closed = false;
    WhenShown<TDocumentEditorFrm>([&](TDocumentEditorFrm& editor) {
        editor.RemarksMemo()->setPlainText(QStringLiteral("第二版"));
        editor.OkButton()->click();
        closed = !editor.isVisible();
        // Rejected if still open, so a failure shows in the assertions below instead of leaving
        // the dialog up.
        if (!closed) editor.reject();
    });
    page.EditAction()->trigger();
    QVERIFY(closed);
    QVERIFY(m_messages->Texts().isEmpty());
    QCOMPARE(Value("select Remarks from eqifile").toString(), QStringLiteral("第二版"));
    QCOMPARE(Value("select FileName from eqifile").toString(), path);
    QCOMPARE(Bytes("select FileData from eqifile"), QByteArray("STORED"));
    // The page's loaded field also keeps the stored bytes, not bytes read from the path.
    QCOMPARE(page.Documents().FileDataFld->AsBytes(), QByteArray("STORED"));
}

void tst_AttachmentPages::noteAddedEditedAndVanished() {
    TAssetEventsFra page;
    // Machine 2, so the EqiId check shows the note is tied to the page's machine.
    page.SetAssetId(2);
    QString title;
    QStringList labels;
    WhenShown<TEventEditorFrm>([&](TEventEditorFrm& editor) {
        title = editor.windowTitle();
        for (const QLabel* label : editor.findChildren<QLabel*>())
            labels.append(label->text());
        editor.DetailsMemo()->setPlainText(QStringLiteral("更换主轴轴承"));
        editor.OkButton()->click();
    });
    page.AddButton()->click();
    QCOMPARE(title, QStringLiteral("要事记录"));
    QVERIFY(labels.contains("日期") && labels.contains("事件内容"));
    QCOMPARE(Value("select EqiId from eqievents").toInt(), 2);
    QCOMPARE(Value("select Details from eqievents").toString(), QStringLiteral("更换主轴轴承"));
    // The date left at its default is today.
    QCOMPARE(page.Events().EvnDateFld->AsDateTime().date(), QDate::currentDate());

    QString shown;
    WhenShown<TEventEditorFrm>([&](TEventEditorFrm& editor) {
        shown = editor.DetailsMemo()->toPlainText();
        editor.DetailsMemo()->setPlainText(QStringLiteral("大修"));
        editor.OkButton()->click();
    });
    page.EditButton()->click();
    QCOMPARE(shown, QStringLiteral("更换主轴轴承"));
    QCOMPARE(Value("select Details from eqievents").toString(), QStringLiteral("大修"));

    // The row vanishes while the page still shows it, so the next save finds nothing to update.
    DB.ExecSQL("delete from eqievents"); // at another workstation
    bool stayed = false;
    WhenShown<TEventEditorFrm>([&](TEventEditorFrm& editor) {
        editor.DetailsMemo()->setPlainText(QStringLiteral("报废"));
        editor.OkButton()->click();
        // A failed save keeps the editor open, shows one message, returns the data set to Browse
        // and leaves the page's field at its last saved text, not the rejected edit.
        stayed = editor.isVisible();
        editor.reject();
    });
    page.EditButton()->click();
    QVERIFY(stayed);
    QCOMPARE(m_messages->Texts(), QStringList{Info("保存失败, 该记事已被删除.")});
    QCOMPARE(page.Events().Query().State(), DataSetState::Browse);
    QCOMPARE(page.Events().DetailsFld->AsString(), QStringLiteral("大修"));
}

LANYUE_ENGINE_TEST_MAIN(tst_AttachmentPages)
#include "tst_attachmentpages.moc"
