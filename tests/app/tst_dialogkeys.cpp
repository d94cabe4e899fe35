/*
 * Drives the dialogs with keys as a user would and checks where the focus goes. everyDialog builds
 * each dialog from a factory and finds the inputs a person types into by widget type, using the
 * helpers in the anonymous namespace. Those helpers work on window coordinates and the focus chain
 * rather than on the dialogs' own rules. The remaining tests type real values into particular
 * dialogs and check what is accepted or saved.
 */
#include "AppDatabase.h"
#include "WindowFactories.h"
#include "EngineTest.h"
#include "ModalDialogs.h"

#include "admin/AppLabels.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "admin/Options.h"
#include "data/Schema.h"
#include "equipment/AccessoryEditorFrm.h"
#include "equipment/AssetAddorFrm.h"
#include "equipment/AssetFind2Frm.h"
#include "equipment/AssetPickerFrm.h"
#include "equipment/CoderFrm.h"
#include "equipment/DeptSet.h"
#include "equipment/DocumentEditorFrm.h"
#include "equipment/DocumentSet.h"
#include "equipment/EqiEventSet.h"
#include "equipment/EventEditorFrm.h"
#include "equipment/OptionEditorFrm.h"
#include "equipment/SystatuSet.h"
#include "maintenance/AccidentEditorFrm.h"
#include "maintenance/CarecordEditorFrm.h"
#include "maintenance/CareitemEditorFrm.h"
#include "maintenance/CareitemPickerFrm.h"
#include "maintenance/ChangeEditorFrm.h"
#include "maintenance/ChgItemsFrm.h"
#include "maintenance/RepairEditorFrm.h"
#include "reports/Doc.h"
#include "reports/DocEditorFrm.h"
#include "reports/DocsFrm.h"
#include "reports/Link.h"
#include "reports/ToolEditorFrm.h"
#include "reports/ToolsFrm.h"
#include "spares/PartFinderFrm.h"
#include "spares/PartfixEditorFrm.h"
#include "spares/PartinArriveFrm.h"
#include "spares/PartinEditorFrm.h"
#include "spares/PartinReceEditorFrm.h"
#include "spares/PartindlEditorFrm.h"
#include "spares/PartrepairEditorFrm.h"
#include "spares/PartsWhere.h"
#include "support/BuggerFrm.h"
#include "support/FeedbackFrm.h"
#include "ui/AInfoDlgFrm.h"
#include "ui/ClearDataFrm.h"
#include "ui/CodeRightEditorFrm.h"
#include "ui/CompanyInfoFrm.h"
#include "ui/DBUpgradeFrm.h"
#include "ui/DirPickerFrm.h"
#include "ui/FilterFrm.h"
#include "ui/FrmBackup.h"
#include "ui/LoginFrm.h"
#include "ui/OperatorEditorFrm.h"
#include "ui/OperatorsFrm.h"
#include "ui/PasswordChangerFrm.h"
#include "ui/PubFrm.h"
#include "ui/SortFrm.h"
#include "ui/jtEdit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using DialogFactory = WindowFactory;

// Keyboard entry in every dialog: the first input has the focus, Enter walks the inputs as they
// show, the buttons come last in the Tab order, Ctrl+Enter is 确定 and Esc is 取消.
class tst_DialogKeys : public QObject {
    Q_OBJECT
public:
    // Stored for init, which prepares a database holding one machine before each test function.
    explicit tst_DialogKeys(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void everyDialog_data();
    void everyDialog();
    void typedTextFillsTheFieldsInTurn();
    void enterAfterPlanHoursGoesOnToTheDescription();
    void enterInTheOnlyInputConfirms();
    void ctrlEnterConfirmsFromAMemo();
    void companyInfoStartsInTheName();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
};

void tst_DialogKeys::init() {
    PrepareAppDatabase(m_engine, m_db, m_pub, OneMachine);
}

void tst_DialogKeys::cleanup() {
    // Dialogs queued for deletion are destroyed here, before the database is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_db.reset();
}

namespace {



// Only the two dialog base classes expose a body; any other window gives null, which everyDialog
// fails on.
QWidget* BodyOf(TaFrm* dialog) {
    if (auto* entry = qobject_cast<TADlgFrm*>(dialog)) return entry->Body();
    if (auto* info = qobject_cast<TAInfoDlgFrm*>(dialog)) return info->Body();
    return nullptr;
}

// What a person types into, told apart here without the dialogs' own rule.
bool TypesInto(const QWidget* w) {
    // A line edit with a focus proxy passes its focus elsewhere, so it is not a stop of its own.
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly() && !w->focusProxy();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return !spin->isReadOnly();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(w)) return !memo->isReadOnly();
    if (auto* memo = qobject_cast<const QTextEdit*>(w)) return !memo->isReadOnly();
    // An item view counts only when it can be edited in place.
    if (auto* view = qobject_cast<const QAbstractItemView*>(w))
        return view->editTriggers() != QAbstractItemView::NoEditTriggers;
    // A group of radio buttons is one stop: the chosen one.
    if (auto* radio = qobject_cast<const QRadioButton*>(w)) return radio->isChecked();
    // Combo boxes and check boxes always count; buttons, labels and anything else give false.
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w);
}

// Inputs that use Enter themselves, where the Enter walk must stop: a TjtEdit unless it turns
// Enter into Tab, any multi-line text edit and any item view.
bool KeepsItsEnter(const QWidget* w) {
    if (auto* edit = qobject_cast<const TjtEdit*>(w)) return !edit->TabOnEnter();
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// The widget's rectangle in its top-level window's coordinates, so widgets under different parents
// compare on one scale.
QRect OnWindow(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Whether b shows after a: lower down, or on the same line further right.
bool ShowsAfter(const QWidget* a, const QWidget* b) {
    const QRect ra = OnWindow(a), rb = OnWindow(b);
    // Two widgets share a line when either one's vertical centre lies within the other's top and
    // bottom: a spanning y 10 to 30 and b spanning 15 to 35 share one, since b's centre 25 is
    // inside 10 to 30.
    const bool sameLine = (ra.top() <= rb.center().y() && rb.center().y() <= ra.bottom()) ||
                          (rb.top() <= ra.center().y() && ra.center().y() <= rb.bottom());
    // Off the line, b is after only when its top is below a's centre, so a tall widget beside a
    // short one is not taken as lower down.
    return sameLine ? rb.left() > ra.left() : rb.top() > ra.center().y();
}

// The place in the Tab chain, which runs round the window, of every widget from start on.
QHash<const QWidget*, int> TabPlaces(QWidget* start) {
    QHash<const QWidget*, int> places;
    int i = 0;
    QWidget* w = start;
    // The focus chain is a ring, so the loop ends on coming back to start; start gets 0 and each
    // later widget one more.
    do places[w] = i++;
    while ((w = w->nextInFocusChain()) != start);
    return places;
}

// Types into the focused input as a person does: Chinese comes from the input method.
void Type(const QString& text) {
    QWidget* input = QApplication::focusWidget();
    QVERIFY(input);
    for (const QChar c : text) {
        // ASCII goes as key clicks; any other character is committed through an input method
        // event, since a key click cannot carry it.
        if (c.unicode() < 128) {
            QTest::keyClick(input, char(c.unicode()));
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(QString(c));
            QCoreApplication::sendEvent(input, &composed);
        }
    }
}

void ShowActive(QWidget* dialog) {
    dialog->show();
    dialog->activateWindow();
    // Key clicks go to the focus widget, so the dialog must be the active window before any are
    // sent.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
}

} // namespace

void tst_DialogKeys::everyDialog_data() {
    QTest::addColumn<DialogFactory>("make");
    // Rows hold only a factory; the dialog is built inside the test, where Keep lives alongside
    // it.
    const auto row = [](const char* name, const DialogFactory& make) { QTest::newRow(name) << make; };
    row("AssetAddor", Plain<TAssetAddorFrm>());
    row("AssetFind2", Plain<TAssetFind2Frm>());
    row("AssetPicker", Plain<TAssetPickerFrm>(1, TAssetPicked{}));
    row("Coder", Plain<TCoderFrm>());
    row("OptionEditor", Plain<TOptionEditorFrm>());
    row("AccessoryEditor", Plain<TAccessoryEditorFrm>(1, TAccessoryInput{}, TAccessoryEdited{}));
    row("DocumentEditor", OnNewRecord<TDocumentEditorFrm, TDocumentSet>());
    row("EventEditor", OnNewRecord<TEventEditorFrm, TEqiEventSet>());
    row("CareitemEditor", Plain<TCareitemEditorFrm>(1, TCareitemData{}, TCareitemEdited{}));
    row("CareitemPicker", Plain<TCareitemPickerFrm>(1, 0, TCareitemPicked{}));
    row("CarecordEditor", Plain<TCarecordEditorFrm>(TCareitemData{}, TCarecordData{}, TCarecordEdited{}));
    row("RepairEditor", Plain<TRepairEditorFrm>(1, QString(), TRepairEdited{}));
    row("ChangeEditor", Plain<TChangeEditorFrm>(1, TChangeInput{}, TChangeEdited{}));
    row("ChgItems", Plain<TChgItemsFrm>(QStringList{}));
    row("AccidentEditor", Plain<TAccidentEditorFrm>(1, TAccidentInput{}, TAccidentEdited{}));
    row("PartFinder", Edits<TPartFinderFrm, TPartsWhere>());
    row("PartfixEditor",
        Plain<TPartfixEditorFrm>(TAssetData{}, TPartData{}, TPartfixInput{}, TPartfixEdited{}));
    row("PartrepairEditor",
        Plain<TPartrepairEditorFrm>(TPartData{}, TPartrepairInput{}, TPartrepairEdited{}));
    row("PartinEditor", Plain<TPartinEditorFrm>(TPartinInput{}, TPartinEdited{}));
    row("PartindlEditor", Plain<TPartindlEditorFrm>(TPartindlInput{}, true, TPartindlEdited{}));
    row("PartinArrive", Plain<TPartinArriveFrm>(1.0, TPartinArrived{}));
    row("PartinReceEditor",
        Plain<TPartinReceEditorFrm>(QStringLiteral("sa"), QDateTime::currentDateTime(), TPartinReceived{}));
    row("Login", Plain<TLoginFrm>());
    row("PasswordChanger", Plain<TPasswordChangerFrm>());
    row("Operators", Plain<TOperatorsFrm>());
    row("OperatorEditor", Plain<TOperatorEditorFrm>());
    row("CodeRightEditor", Plain<TCodeRightEditorFrm>());
    row("CompanyInfo", Plain<TCompanyInfoFrm>());
    row("FrmBackup", Plain<TFrmBackup>());
    row("DirPicker", Plain<TDirPickerFrm>());
    row("ClearData", Plain<TClearDataFrm>());
    row("DBUpgrade", Plain<TDBUpgradeFrm>(TDBUpgradeFrm::Mode::Upgrade));
    row("Sort", Plain<TSortFrm>());
    row("Filter", Plain<TFilterFrm>());
    row("Docs", Plain<TDocsFrm>());
    row("DocEditor", Edits<TDocEditorFrm, TDoc>());
    row("Tools", Plain<TToolsFrm>());
    row("ToolEditor", Edits<TToolEditorFrm, TLink>());
    row("Bugger", Plain<TBuggerFrm>(QStringLiteral("QWidget"), QStringLiteral("出错了")));
    row("Feedback", Plain<TFeedbackFrm>());
}

void tst_DialogKeys::everyDialog() {
    QFETCH(DialogFactory, make);
    // Holds the objects a factory makes next to the dialog; declared first so they outlive it.
    Keep keep;
    // Catches any message box raised on opening or closing, so it cannot block the test.
    MessageRecorder messages;
    std::unique_ptr<TaFrm> dialog(make(keep));
    QWidget* body = BodyOf(dialog.get());
    QVERIFY(body);
    ShowActive(dialog.get());

    QList<QWidget*> inputs;
    // Only visible, enabled inputs that take Tab focus count; hidden or disabled fields are left
    // out of every check.
    for (QWidget* w : body->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && TypesInto(w) && (w->focusPolicy() & Qt::TabFocus))
            inputs.append(w);
    // Read before anything moves focus: the dialog's own choice of first input.
    QWidget* first = QApplication::focusWidget();
    // Starts at the first input found and takes any that shows before it, ending on the top-left
    // one; null when there are no inputs.
    QWidget* top = inputs.value(0);
    for (QWidget* w : inputs)
        if (ShowsAfter(w, top)) top = w;
    if (!inputs.isEmpty()) {
        // The initially focused widget need not be the top-left one, only one of the inputs.
        QVERIFY2(first && inputs.contains(first), first ? first->metaObject()->className() : "no focus");
        // Tab from the first input reaches every other one before the dialog's own buttons.
        const QHash<const QWidget*, int> places = TabPlaces(top);
        // Only push buttons that are direct children of the dialog, its own button row, not
        // buttons inside the body.
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        QVERIFY(!buttons.isEmpty());
        for (QWidget* input : inputs)
            for (QPushButton* button : buttons)
                QVERIFY2(places.value(input) < places.value(button), input->metaObject()->className());
    }

    // Enter from the first input on the window walks forward as they show, up to an input with
    // its own Enter or the last one.
    QList<QWidget*> walked;
    if (!inputs.isEmpty()) {
        // Focus is moved to the top-left input first; QTRY waits until the focus change has
        // arrived.
        top->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), top);
        walked.append(top);
        // Stops once every input has been visited or at an input that keeps its Enter.
        while (walked.size() < inputs.size() && !KeepsItsEnter(walked.last())) {
            QTest::keyClick(walked.last(), Qt::Key_Return);
            QWidget* now = QApplication::focusWidget();
            // Enter pressed before the end must not close the dialog.
            QVERIFY2(dialog->isVisible(), "Enter before the last input confirmed");
            QVERIFY2(inputs.contains(now), now ? now->metaObject()->className() : "no focus");
            // Each step must land on an input shown after the previous one, so focus never moves
            // back up the window.
            QVERIFY2(ShowsAfter(walked.last(), now), now->metaObject()->className());
            walked.append(now);
        }
        // With no input that keeps Enter, the walk must have reached every input; with one, it may
        // stop early.
        if (!KeepsItsEnter(walked.last())) QCOMPARE(walked.size(), inputs.size());
    }
    // Esc goes to whatever has focus, or to the dialog when nothing does, and must close it as
    // rejected.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void tst_DialogKeys::typedTextFillsTheFieldsInTurn() {
    TAssetAddorFrm dialog;
    ShowActive(&dialog);
    // The code field is the one with focus on opening.
    QTRY_COMPARE(QApplication::focusWidget(), dialog.CodeEdit());
    Type(QStringLiteral("SB100"));
    // An Enter before each further text moves on a field, so the four texts land in code, name,
    // part number and factory in turn.
    for (const QString& text : {QStringLiteral("数控车床"), QStringLiteral("CK6140"), QStringLiteral("沈阳机床厂")}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Type(text);
    }
    QCOMPARE(dialog.CodeEdit()->text(), QStringLiteral("SB100"));
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("数控车床"));
    QCOMPARE(dialog.PartNoEdit()->text(), QStringLiteral("CK6140"));
    QCOMPARE(dialog.FactoryEdit()->text(), QStringLiteral("沈阳机床厂"));
    // Enter in the last field is 确定: the machine is added.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // A new id is set only when the machine was saved.
    QVERIFY(dialog.NewId() > 0);
    // Read back from the equipments table, so the saved record is checked, not only the dialog's
    // fields.
    QSqlQuery added = DB.OpenQuery(QStringLiteral("select EqiName from equipments where Code='SB100'"), {});
    QVERIFY(added.next());
    QCOMPARE(added.value(0).toString(), QStringLiteral("数控车床"));
}

void tst_DialogKeys::enterAfterPlanHoursGoesOnToTheDescription() {
    TCareitemData saved;
    // The callback keeps the item and returns true, which lets the dialog close as accepted.
    TCareitemEditorFrm dialog(1, TCareitemData{}, [&saved](const TAssetData&, const TCareitemData& item) {
        saved = item;
        return true;
    });
    ShowActive(&dialog);
    // Five inputs are expected, in the same order as the texts typed below.
    const QList<QWidget*> inputs = EntryInputs(dialog.Body());
    QCOMPARE(inputs.size(), 5);
    QCOMPARE(QApplication::focusWidget(), inputs.first());
    const QStringList typed = {QStringLiteral("一级保养"), QStringLiteral("润滑"), QStringLiteral("30"),
                               QStringLiteral("4"), QStringLiteral("加注导轨油")};
    for (const QString& text : typed) {
        Type(text);
        // No Enter after the last text, which goes into the description memo.
        if (text != typed.last()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // From the plan hours field, Enter has moved on to the multi-line description.
    QVERIFY(qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()));
    // Enter in the description is a new line there; Ctrl+Enter saves.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(saved.ciCarename, typed[0]);
    QCOMPARE(saved.ciCareitem, typed[1]);
    QCOMPARE(saved.ciFixedays.toInt(), 30);
    QCOMPARE(saved.ciPlanhours.toDouble(), 4.0);
    // The plain Enter pressed in the description left a newline at its end.
    QCOMPARE(saved.ciCareworks, typed[4] + QStringLiteral("\n"));
}

void tst_DialogKeys::enterInTheOnlyInputConfirms() {
    double arrived = -1;
    // Opens showing 2.0; the callback records the confirmed quantity and returns true.
    TPartinArriveFrm dialog(2.0, [&arrived](double qty) {
        arrived = qty;
        return true;
    });
    ShowActive(&dialog);
    QWidget* qty = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(qty));
    QTest::keyClicks(qty, QStringLiteral("5"));
    // The quantity is the only input, so Enter there confirms instead of moving on.
    QTest::keyClick(qty, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(arrived, 5.0); // the number shown was selected, so typing replaced it
}

void tst_DialogKeys::ctrlEnterConfirmsFromAMemo() {
    TADlgFrm dialog;
    // A bare dialog with one memo in its body tests the base class's key handling alone.
    auto* memo = new QPlainTextEdit(dialog.Body());
    auto* layout = new QVBoxLayout(dialog.Body());
    layout->addWidget(memo);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    ShowActive(&dialog);
    QCOMPARE(QApplication::focusWidget(), memo);
    // Ctrl with the keypad Enter must confirm as Ctrl with Return does.
    QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier);
    QCOMPARE(accepted.count(), 1);
    // A disabled 确定 is not pressed by the keys either.
    dialog.OkButton()->setEnabled(false);
    // Shown again so the dialog is active before the next key.
    ShowActive(&dialog);
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    // Still one accepted signal, and the dialog stays open.
    QCOMPARE(accepted.count(), 1);
    QVERIFY(dialog.isVisible());
}

void tst_DialogKeys::companyInfoStartsInTheName() {
    TCompanyInfoFrm dialog;
    ShowActive(&dialog);
    // Typing starts with no click, so the first text goes into whichever field has focus on
    // opening.
    Type(QStringLiteral("澜岳机械厂"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Type(QStringLiteral("王工"));
    // Only the first two line edits, in the order findChildren returns them, are compared.
    const QList<QLineEdit*> edits = dialog.Body()->findChildren<QLineEdit*>();
    QStringList texts;
    for (QLineEdit* edit : edits) texts.append(edit->text());
    QCOMPARE(texts.mid(0, 2), (QStringList{QStringLiteral("澜岳机械厂"), QStringLiteral("王工")}));
}

LANYUE_ENGINE_TEST_MAIN(tst_DialogKeys)
#include "tst_dialogkeys.moc"
